#include "core/xml_node_pool.h"

#include <memory>
#include <vector>

namespace kesto {
namespace {

struct Pool {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    XmlPoolPosition next;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// Records keep the alignment of pointers.
constexpr std::size_t kRecordAlignment = alignof(void*);

} // namespace

void* XmlNodePool::allocate(std::size_t bytes, XmlPoolPosition* documentStart)
{
    Pool& p = pool();
    bytes = (bytes + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
    if (bytes > kBlockSize)
        return nullptr;
    if (p.next.offset + bytes > kBlockSize)
        p.next = {p.next.block + 1, 0};
    if (p.blocks.size() <= p.next.block)
        p.blocks.resize(p.next.block + 1);
    if (!p.blocks[p.next.block])
        p.blocks[p.next.block] = std::make_unique<unsigned char[]>(kBlockSize);
    if (documentStart)
        *documentStart = p.next;
    void* record = p.blocks[p.next.block].get() + p.next.offset;
    p.next.offset += bytes;
    return record;
}

void* XmlNodePool::addressOf(const XmlPoolPosition& position)
{
    Pool& p = pool();
    if (position.block >= p.blocks.size() || !p.blocks[position.block])
        return nullptr;
    return p.blocks[position.block].get() + position.offset;
}

void XmlNodePool::rollback(const XmlPoolPosition& position)
{
    pool().next = position;
}

XmlPoolPosition XmlNodePool::position()
{
    return pool().next;
}

void XmlNodePool::releaseAll()
{
    Pool& p = pool();
    p.blocks.clear();
    p.next = {};
}

} // namespace kesto
