#pragma once

#include "core/stream_reader.h"
#include "platform/audio/stream_voice.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto {

// One logical stream of an Ogg file: its packet assembly and its Vorbis
// decoder.
struct StreamState {
    explicit StreamState(int serial);
    ~StreamState();
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

    // Back to no headers read, for the header packets to be read again.
    void reset();

    int serial;
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool headersDone = false;
    // Header packets the decoder accepted since the last reset; all three
    // must be there before the synthesis can start.
    int headerPackets = 0;
    // The synthesis (dsp and block) is set up and must be cleared.
    bool synthesisReady = false;
    // The headers never completed or described no sound: the stream gets no
    // voice and its packets are never decoded.
    bool unusable = false;
};

// Decodes an Ogg Vorbis music file while it plays: the reader brings the
// file in chunks, libogg splits its pages into packets per logical stream,
// libvorbis decodes them, and every usable logical stream fills a voice.
class OggDecoder {
public:
    // Reads "kesto_win\streams\<file>.ogg"; null when the file cannot be
    // requested.
    static std::unique_ptr<OggDecoder> open(const std::string& file);
    ~OggDecoder();

    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // True while the headers are still being read. A file whose headers
    // never complete ends opening with its broken streams unusable.
    bool openStep();
    // Decodes one more packet of the logical stream: true when a packet was
    // taken (a header read again after a rewind, or audio handed to the
    // synthesis); false when no packet can be completed from the bytes that
    // have arrived.
    bool decodeStep(StreamState& state);
    // Starts decoding again from the file's first page; the voices play on
    // what they hold.
    void rewind();

    // Every byte of the file has gone to the page splitter.
    bool consumedAll() const { return reader.atEnd(); }
    StreamState* stateOf(int serial);

    StreamReader reader;
    std::map<int, std::unique_ptr<StreamState>> streams;
    bool bosDone = false;
    bool opened = false;
    std::vector<StreamVoice> voices;
    bool prebuffering = false;
    bool paused = false;

private:
    explicit OggDecoder(const std::string& path);

    // Hands the reader's next contiguous bytes to the page splitter.
    bool feed();
    // The next whole page, feeding as needed; false when the bytes run out.
    bool pageOut(ogg_page& page);
    // The next page into the state of its logical stream; pages of streams
    // that were not announced at the start are dropped.
    bool nextPage();
    // The next packet of the state, reading pages as needed.
    bool packetOut(StreamState& state, ogg_packet& packet);
    // Starts the synthesis once the headers are read; false marks the
    // stream unusable.
    bool startSynthesis(StreamState& state);
    // The first audio packet after the headers; it still goes to the
    // synthesis.
    void finishHeaders(StreamState& state, ogg_packet& packet);

    ogg_sync_state sync_{};
};

} // namespace kesto
