/*
 * Hands out record memory by moving one shared position forward through a list of fixed-size
 * blocks. Direct calls to allocate advance that position at once, while a carver works on its own
 * pointers and writes the position back when it needs another block and when it is destroyed.
 * Rolling back only moves the position, so records are neither destroyed nor cleared.
 */
#include "core/xml_node_pool.h"

#include <memory>
#include <vector>

namespace kesto {
namespace {

struct Pool {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    XmlPoolPosition next;
};

// At namespace scope and constant-initialised, so that reaching it costs no
// guard check.
constinit Pool xmlNodePoolState;

} // namespace

void* XmlNodePool::allocate(std::size_t bytes, XmlPoolPosition* documentStart)
{
    Pool& p = xmlNodePoolState;
    bytes = recordBytes(bytes);
    if (bytes > kBlockSize)
        return nullptr;
    // A record never spans two blocks; the tail of the old one stays unused. At offset 16376 a
    // 24-byte record would end at 16400, past 16384, so it starts the next block.
    if (p.next.offset + bytes > kBlockSize)
        p.next = {p.next.block + 1, 0};
    if (p.blocks.size() <= p.next.block)
        p.blocks.resize(p.next.block + 1);
    // After a rollback the block may already exist and still hold the bytes of earlier records;
    // only a new one starts zeroed.
    if (!p.blocks[p.next.block])
        p.blocks[p.next.block] = std::make_unique<unsigned char[]>(kBlockSize);
    // Taken after the possible move to another block, so it names the record's real start.
    if (documentStart)
        *documentStart = p.next;
    void* record = p.blocks[p.next.block].get() + p.next.offset;
    p.next.offset += bytes;
    return record;
}

void* XmlNodePool::addressOf(const XmlPoolPosition& position)
{
    Pool& p = xmlNodePoolState;
    if (position.block >= p.blocks.size() || !p.blocks[position.block])
        return nullptr;
    return p.blocks[position.block].get() + position.offset;
}

void XmlNodePool::rollback(const XmlPoolPosition& position)
{
    xmlNodePoolState.next = position;
}

XmlPoolPosition XmlNodePool::position()
{
    return xmlNodePoolState.next;
}

void XmlNodePool::releaseAll()
{
    Pool& p = xmlNodePoolState;
    p.blocks.clear();
    p.next = {};
}

XmlPoolCarver::XmlPoolCarver()
{
    takeCurrentBlock();
}

XmlPoolCarver::~XmlPoolCarver()
{
    giveBackPosition();
}

void XmlPoolCarver::takeCurrentBlock()
{
    const Pool& p = xmlNodePoolState;
    block_ = p.next.block;
    bool exists = block_ < p.blocks.size() && p.blocks[block_];
    // A block not made yet leaves no room: the first record goes through
    // allocate, which makes it.
    blockStart_ = exists ? p.blocks[block_].get() : nullptr;
    next_ = exists ? blockStart_ + p.next.offset : nullptr;
    end_ = exists ? blockStart_ + XmlNodePool::kBlockSize : nullptr;
}

void XmlPoolCarver::giveBackPosition() const
{
    // Without a block there is no offset to compute, and the pool's own position still holds.
    if (blockStart_)
        xmlNodePoolState.next = {block_, static_cast<std::size_t>(next_ - blockStart_)};
}

void* XmlPoolCarver::carveInNextBlock(std::size_t bytes)
{
    // Must come before allocate, which carves at the pool's position and would otherwise overlap
    // the records made since the block was taken.
    giveBackPosition();
    void* record = XmlNodePool::allocate(bytes);
    takeCurrentBlock();
    return record;
}

} // namespace kesto
