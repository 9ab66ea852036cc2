/*
 * Maps paths to pack entries in one process-wide hash table with chained records. insert, find,
 * clear and rehash all work on the table behind table(), and the low bits of hashPackPath choose
 * the chain. Records are owned apart from the chains, so growing the table only relinks them and a
 * reference from insert keeps its address. After a clear the same record may be handed out for
 * another path.
 */
#include "core/pack_index.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

struct IndexEntry {
    IndexEntry* next = nullptr;
    std::string path;
    PackEntry entry;
};

// heads holds exactly 2^bits chains, and a record is linked either into one of them or into the
// free list, through the same next field.
struct IndexTable {
    int bits = PackIndex::kMinBits;
    std::vector<IndexEntry*> heads = std::vector<IndexEntry*>(std::size_t{1} << PackIndex::kMinBits);
    std::size_t count = 0;
    // Every record ever made; cleared ones wait on the free list.
    std::vector<std::unique_ptr<IndexEntry>> records;
    IndexEntry* freeList = nullptr;
};

IndexTable& table()
{
    static IndexTable index;
    return index;
}

std::size_t bucketOf(const IndexTable& index, std::string_view path)
{
    return hashPackPath(path) & ((std::size_t{1} << index.bits) - 1);
}

IndexEntry* findEntry(const IndexTable& index, std::string_view path)
{
    for (IndexEntry* at = index.heads[bucketOf(index, path)]; at; at = at->next)
        if (at->path == path)
            return at;
    return nullptr;
}

IndexEntry* takeIndexRecord(IndexTable& index)
{
    if (!index.freeList) {
        index.records.push_back(std::make_unique<IndexEntry>());
        return index.records.back().get();
    }
    IndexEntry* record = index.freeList;
    index.freeList = record->next;
    return record;
}

} // namespace

std::uint16_t hashPackPath(std::string_view path)
{
    std::uint16_t hash = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Sign extension turns byte 0x80 into 0xFF80, so bytes above 0x7F also affect the high
        // half.
        auto byte = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(path[i])));
        unsigned shift = i % 16;
        // The outer % 16 makes the right shift 0 when shift is 0, leaving the byte unchanged. For
        // "ab", 0x61 ^ (0x62 << 1) gives 0xA5, which is chain 5 of 16.
        hash ^= static_cast<std::uint16_t>(byte << shift | byte >> ((16 - shift) % 16));
    }
    return hash;
}

PackEntry& PackIndex::insert(std::string_view path)
{
    IndexTable& index = table();
    if (IndexEntry* existing = findEntry(index, path))
        return existing->entry;
    ++index.count;
    // The new entry is counted first, so the 48th entry doubles 16 chains to 32 before it is
    // linked. At kMaxBits rehash refuses and the chains simply grow longer.
    if (index.count >= (std::size_t{3} << index.bits))
        rehash(index.bits + 1);
    IndexEntry* record = takeIndexRecord(index);
    record->path.assign(path);
    // A recycled record still carries its former entry, as clear empties only the path.
    record->entry = PackEntry{};
    IndexEntry*& head = index.heads[bucketOf(index, path)];
    record->next = head;
    head = record;
    return record->entry;
}

const PackEntry* PackIndex::find(std::string_view path)
{
    IndexEntry* found = findEntry(table(), path);
    return found ? &found->entry : nullptr;
}

void PackIndex::clear()
{
    IndexTable& index = table();
    if (index.count == 0)
        return;
    for (IndexEntry*& head : index.heads) {
        while (head) {
            IndexEntry* record = head;
            head = record->next;
            record->path.clear();
            record->next = index.freeList;
            index.freeList = record;
        }
    }
    index.count = 0;
    rehash(kMinBits);
}

bool PackIndex::rehash(int bits)
{
    IndexTable& index = table();
    if (bits == index.bits || bits < kMinBits || bits > kMaxBits)
        return false;
    std::vector<IndexEntry*> old = std::move(index.heads);
    index.heads.assign(std::size_t{1} << bits, nullptr);
    index.bits = bits;
    for (std::size_t bucket = old.size(); bucket-- > 0;) {
        for (IndexEntry* at = old[bucket]; at;) {
            // Saved before at->next is overwritten by the relinking. Chains may change order,
            // which lookups don't notice because each path occurs once.
            IndexEntry* next = at->next;
            IndexEntry*& head = index.heads[bucketOf(index, at->path)];
            at->next = head;
            head = at;
            at = next;
        }
    }
    return true;
}

std::size_t PackIndex::count()
{
    return table().count;
}

std::size_t PackIndex::bucketCount()
{
    return table().heads.size();
}

} // namespace kesto
