/*
 * Turns an Ogg file that arrives in chunks into decoded Vorbis audio. Bytes go from the reader
 * through feed() to the page splitter, pageOut() cuts pages from them, nextPage() queues a page
 * under its serial, and packetOut() takes packets from that queue. openStep() is called until it
 * returns false; after that decodeStep() takes the packets. Running out of bytes keeps what was
 * gathered, so the next call goes on from there.
 */
#include "platform/audio/ogg_decoder.h"

#include <cstring>

namespace kesto {
namespace {

// The Vorbis headers: identification, comment, setup.
constexpr int kHeaderPackets = 3;

} // namespace

StreamState::StreamState(int streamSerial) : serial(streamSerial)
{
    ogg_stream_init(&stream, serial);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
}

StreamState::~StreamState()
{
    // The block and the dsp go before the info, whose setup vorbis_dsp_clear still reads.
    if (synthesisReady) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_stream_clear(&stream);
}

void StreamState::reset()
{
    if (synthesisReady) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        synthesisReady = false;
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_stream_clear(&stream);
    // The same serial is given again, since ogg_stream_pagein refuses pages of another one.
    ogg_stream_init(&stream, serial);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    headersDone = false;
    headerPackets = 0;
}

OggDecoder::OggDecoder(const std::string& path) : reader(path.c_str())
{
    ogg_sync_init(&sync_);
}

OggDecoder::~OggDecoder()
{
    // A decoder dropped while its voices play must not leave them sounding.
    for (StreamVoice& voice : voices) {
        if (voice.buffer) {
            voice.buffer->Stop();
            voice.buffer->Release();
        }
    }
    voices.clear();
    streams.clear();
    ogg_sync_clear(&sync_);
}

std::unique_ptr<OggDecoder> OggDecoder::open(const std::string& file)
{
    std::unique_ptr<OggDecoder> decoder(new OggDecoder("kesto_win\\streams\\" + file + ".ogg"));
    if (decoder->reader.isEmpty() || decoder->reader.fileSize() == 0)
        return nullptr;
    return decoder;
}

StreamState* OggDecoder::stateOf(int serial)
{
    auto found = streams.find(serial);
    return found != streams.end() ? found->second.get() : nullptr;
}

bool OggDecoder::feed()
{
    reader.fill();
    std::uint32_t bytes = 0;
    const unsigned char* from = reader.readable(bytes);
    if (bytes == 0)
        return false;
    char* to = ogg_sync_buffer(&sync_, static_cast<long>(bytes));
    if (!to)
        return false;
    std::memcpy(to, from, bytes);
    ogg_sync_wrote(&sync_, static_cast<long>(bytes));
    reader.consume(bytes);
    return true;
}

bool OggDecoder::pageOut(ogg_page& page)
{
    // -1 means bytes were skipped to find the next capture pattern: asking
    // again goes on from there. Every round either takes a page, skips
    // bytes or feeds new ones, so the loop ends with the file.
    for (;;) {
        // The page points into the buffer of sync_, so it must be queued before the next call
        // here.
        int result = ogg_sync_pageout(&sync_, &page);
        if (result > 0)
            return true;
        if (result == 0 && !feed())
            return false;
    }
}

bool OggDecoder::nextPage()
{
    ogg_page page;
    if (!pageOut(page))
        return false;
    // A stream that is never decoded would only pile its pages up.
    StreamState* state = stateOf(ogg_page_serialno(&page));
    if (state && !state->unusable)
        ogg_stream_pagein(&state->stream, &page);
    // A dropped page counts as success too, because the file has moved on. A search for a packet
    // of serial 1 may queue pages of serial 2, which that stream's own packetOut() finds later.
    return true;
}

bool OggDecoder::packetOut(StreamState& state, ogg_packet& packet)
{
    for (;;) {
        int result = ogg_stream_packetout(&state.stream, &packet);
        if (result > 0)
            return true;
        // -1 is a gap in the packet sequence: the next packet follows.
        if (result == 0 && !nextPage())
            return false;
    }
}

bool OggDecoder::startSynthesis(StreamState& state)
{
    // Set before the checks, so that a failure also ends the header loop in openStep().
    state.headersDone = true;
    if (state.headerPackets < kHeaderPackets || state.info.channels <= 0 || state.info.rate <= 0 ||
        vorbis_synthesis_init(&state.dsp, &state.info) != 0) {
        state.unusable = true;
        return false;
    }
    if (vorbis_block_init(&state.dsp, &state.block) != 0) {
        // synthesisReady is still false, so neither reset() nor the destructor would clear the
        // dsp.
        vorbis_dsp_clear(&state.dsp);
        state.unusable = true;
        return false;
    }
    state.synthesisReady = true;
    return true;
}

void OggDecoder::finishHeaders(StreamState& state, ogg_packet& packet)
{
    if (startSynthesis(state) && vorbis_synthesis(&state.block, &packet) == 0)
        vorbis_synthesis_blockin(&state.dsp, &state.block);
}

bool OggDecoder::openStep()
{
    if (opened)
        return false;
    reader.fill();
    std::uint32_t unread = 0;
    reader.readable(unread);
    // Nothing to read yet, but more is to come. At the end of the file the steps below still run,
    // to mark incomplete streams unusable.
    if (unread == 0 && !reader.atEnd())
        return true;
    if (reader.readOffset() == 0)
        ogg_sync_reset(&sync_);

    ogg_page page;
    // The first pages of all logical streams stand together at the start. The first page without
    // that mark ends the group, but it is queued like the others, since it has already left the
    // splitter.
    while (!bosDone) {
        if (!pageOut(page)) {
            if (!consumedAll())
                return true;
            break;
        }
        int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page)) {
            if (!stateOf(serial))
                streams[serial] = std::make_unique<StreamState>(serial);
        } else {
            bosDone = true;
        }
        if (StreamState* state = stateOf(serial))
            ogg_stream_pagein(&state->stream, &page);
    }

    for (auto& [serial, state] : streams) {
        ogg_packet packet;
        while (!state->headersDone) {
            if (!packetOut(*state, packet)) {
                // Headers accepted so far stay counted, so the next call resumes at the missing
                // packet.
                if (!consumedAll())
                    return true;
                // The file ended inside the headers.
                state->headersDone = true;
                state->unusable = true;
                break;
            }
            // With three headers accepted, the fourth packet is audio: its refusal here is what
            // ends the headers. finishHeaders() hands that same packet to the synthesis, so the
            // first audio is not lost.
            if (vorbis_synthesis_headerin(&state->info, &state->comment, &packet) == 0)
                ++state->headerPackets;
            else
                finishHeaders(*state, packet);
        }
    }
    opened = true;
    return false;
}

bool OggDecoder::decodeStep(StreamState& state)
{
    if (state.unusable)
        return false;
    ogg_packet packet;
    bool initialised = false;
    // A packet the synthesis refuses is skipped for the next one.
    while (packetOut(state, packet)) {
        // After a rewind the headers come by again, one per call; the fourth packet then starts
        // the synthesis and is decoded in the same call.
        if (!state.headersDone) {
            if (vorbis_synthesis_headerin(&state.info, &state.comment, &packet) == 0) {
                ++state.headerPackets;
                return true;
            }
            if (!startSynthesis(state))
                return false;
            initialised = true;
        }
        if (vorbis_synthesis(&state.block, &packet) == 0) {
            vorbis_synthesis_blockin(&state.dsp, &state.block);
            return true;
        }
        if (initialised)
            return true;
    }
    return false;
}

void OggDecoder::rewind()
{
    for (StreamVoice& voice : voices) {
        voice.finished = false;
        voice.endPos = kNoVoiceEnd;
        // A voice with a buffer keeps its write position, as that buffer still plays what was
        // written.
        if (!voice.buffer)
            voice.writePos = 0;
    }
    for (auto& [serial, state] : streams) {
        // An unusable stream drops its queued packets and stays unusable. The others read their
        // headers again in decodeStep(); opened and bosDone stay set, so the states are found by
        // serial.
        if (state->unusable)
            ogg_stream_reset(&state->stream);
        else
            state->reset();
    }
    reader.rewind();
    // Bytes left from the old position must not run into the file's first page.
    ogg_sync_clear(&sync_);
    ogg_sync_init(&sync_);
}

} // namespace kesto
