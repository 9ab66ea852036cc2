/*
 * Synthesises sums of sines, encodes each as its own Vorbis stream and multiplexes the Ogg pages
 * into one file in memory. oggSineFile gives each SineStream an Encoder, which sorts its pages
 * into an EncodedStream. The pages are joined only once all streams are encoded, because the first
 * page of each stream has to stand before any other page. An Encoder serves one encode call, since
 * that call ends its stream.
 */
#include "tools/demo-art/ogg_writer.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>

namespace kesto::art {
namespace {

// Enough for clean sines at a small size.
constexpr float kQuality = 0.8f;
constexpr std::uint32_t kFramesPerWrite = 1024;

// Copies the page, because its header and body point into memory of the ogg_stream_state, which
// later calls on that state reuse.
std::string pageBytes(const ogg_page& page)
{
    std::string bytes(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    return bytes;
}

// The pages of one logical stream: the first alone, then the rest of the
// headers, then the audio.
struct EncodedStream {
    std::string firstPage;
    std::vector<std::string> headerPages;
    std::vector<std::string> audioPages;
};

// The amplitudes add up without clamping, so the partials together have to stay within full scale:
// titleLoop's 0.18, 0.14 and 0.12 reach 0.44 at most.
double sampleAt(const SineStream& stream, std::uint32_t frame)
{
    double value = 0.0;
    for (const Partial& partial : stream.partials) {
        // The phase is reduced in whole periods first, so that long files
        // keep the precision of their first second.
        double cycles = partial.frequency * static_cast<double>(frame) / static_cast<double>(stream.rate);
        value += partial.amplitude * std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles)));
    }
    return value;
}

class Encoder {
public:
    Encoder(const SineStream& stream, int serial) : stream_(stream)
    {
        // These three are set up before the format is tried, so the destructor can clear them even
        // when the encoder refuses it. dsp_ and block_ are set up only when ready_ is true.
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        ogg_stream_init(&ogg_, serial);
        ready_ = vorbis_encode_init_vbr(&info_, stream.channels, stream.rate, kQuality) == 0;
        if (ready_) {
            vorbis_analysis_init(&dsp_, &info_);
            vorbis_block_init(&dsp_, &block_);
        }
    }
    ~Encoder()
    {
        if (ready_) {
            // The block works on dsp_, and dsp_ refers to info_, so they are cleared in this
            // order, with info_ last.
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        ogg_stream_clear(&ogg_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool encode(EncodedStream& out)
    {
        if (!ready_)
            return false;
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet setup;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &setup);
        ogg_stream_packetin(&ogg_, &identification);
        ogg_stream_packetin(&ogg_, &comments);
        ogg_stream_packetin(&ogg_, &setup);
        ogg_page page;
        // The first flush holds the identification header alone.
        if (ogg_stream_flush(&ogg_, &page))
            out.firstPage = pageBytes(page);
        // Vorbis audio has to begin on a fresh page, so the other two headers are flushed out now
        // instead of waiting for a full page.
        while (ogg_stream_flush(&ogg_, &page))
            out.headerPages.push_back(pageBytes(page));
        for (std::uint32_t frame = 0; frame < stream_.frames; frame += kFramesPerWrite) {
            // The last write may be shorter: 44100 frames make 43 writes of 1024 and one of 68.
            std::uint32_t count = std::min(kFramesPerWrite, stream_.frames - frame);
            float** channels = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (std::uint32_t i = 0; i < count; ++i) {
                auto value = static_cast<float>(sampleAt(stream_, frame + i));
                for (int channel = 0; channel < stream_.channels; ++channel)
                    channels[channel][i] = value;
            }
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            drain(out);
        }
        // A count of 0 marks the end of the input, upon which the encoder gives out the blocks it
        // still held back.
        vorbis_analysis_wrote(&dsp_, 0);
        drain(out);
        while (ogg_stream_flush(&ogg_, &page))
            out.audioPages.push_back(pageBytes(page));
        return true;
    }

private:
    // Turns the input written so far into packets and keeps the pages that are full. The rest
    // waits in ogg_ for the next call or for the last flush in encode.
    void drain(EncodedStream& out)
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&ogg_, &packet);
                while (ogg_stream_pageout(&ogg_, &page))
                    out.audioPages.push_back(pageBytes(page));
            }
        }
    }

    const SineStream& stream_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state ogg_{};
    bool ready_ = false;
};

} // namespace

double periodsOf(const SineStream& stream, const Partial& partial)
{
    return partial.frequency * static_cast<double>(stream.frames) / static_cast<double>(stream.rate);
}

std::string oggSineFile(const std::vector<SineStream>& streams, int firstSerial)
{
    std::vector<EncodedStream> encoded(streams.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Serial numbers tell the multiplexed streams apart, so they count up from firstSerial.
        Encoder encoder(streams[i], firstSerial + static_cast<int>(i));
        if (!encoder.encode(encoded[i]))
            return std::string();
    }
    std::string file;
    for (const EncodedStream& stream : encoded)
        file += stream.firstPage;
    for (const EncodedStream& stream : encoded) {
        for (const std::string& page : stream.headerPages)
            file += page;
    }
    // Streams may differ in length: with 3 and 1 audio pages, round 0 adds one of each, rounds 1
    // and 2 add the first stream's, and round 3 finds none and ends.
    for (std::size_t page = 0;; ++page) {
        bool any = false;
        for (const EncodedStream& stream : encoded) {
            if (page < stream.audioPages.size()) {
                file += stream.audioPages[page];
                any = true;
            }
        }
        if (!any)
            break;
    }
    return file;
}

} // namespace kesto::art
