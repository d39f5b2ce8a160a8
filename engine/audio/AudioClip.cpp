/*
 * Turns the bytes of a WAV or Ogg file into an AudioClip by reading only its headers; no samples
 * are decoded. The asset loader picks the file and its format, reads the bytes and hands them to
 * FromBytes, which sends them to ReadWav or ReadOgg and copies the channels, rate and length they
 * find into the clip. The readers work on byte offsets through Tag and Read16/32/64, and a
 * malformed file comes back as an error that starts with the label.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>

#include "engine/object/EngineContext.h"
#include "engine/base/Files.h"

namespace engine {

namespace {
// Little-endian, whatever the machine's own order. The Read functions do not check bounds: the
// caller must know that the bytes from `at` on exist.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint64_t Read64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint64_t>(Read32(b, at)) | static_cast<std::uint64_t>(Read32(b, at + 4)) << 32;
}
// Checks the bounds before it compares, so near the end of the data it is false rather than an
// overrun.
bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    std::size_t size = std::strlen(tag);
    return at + size <= b.size() && std::memcmp(&b[at], tag, size) == 0;
}

struct Header {
    int channels = 0;
    int frequency = 0;
    float length = 0;
};

Result<Header> ReadWav(const std::vector<std::uint8_t>& b, const std::string& label) {
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return MakeError(label + ": not a WAV file (no RIFF/WAVE header)");
    std::size_t at = 12;
    int channels = 0, frequency = 0, blockAlign = 0;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        std::uint32_t size = Read32(b, at + 4);
        std::size_t body = at + 8;
        if (Tag(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) return MakeError(label + ": the 'fmt ' chunk is cut short");
            channels = Read16(b, body + 2);
            frequency = static_cast<int>(Read32(b, body + 4));
            blockAlign = Read16(b, body + 12);
            if (channels <= 0 || frequency <= 0 || blockAlign <= 0)
                return MakeError(label + ": the 'fmt ' chunk gives no channels, rate or frame size");
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) return MakeError(label + ": the 'data' chunk comes before 'fmt '");
            // A 'data' size larger than the file is cut to the bytes present, so the length covers
            // what is really there.
            std::size_t available = std::min<std::size_t>(size, b.size() - body);
            Header header{channels, frequency, 0};
            // Whole frames over the rate: 176400 bytes at 4 bytes a frame and 44100 Hz are 44100
            // frames, 1 second.
            header.length = static_cast<float>(available / static_cast<std::size_t>(blockAlign)) / static_cast<float>(frequency);
            return header;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return MakeError(label + ": " + (haveFormat ? "no 'data' chunk" : "no 'fmt ' chunk"));
}

Result<Header> ReadOgg(const std::vector<std::uint8_t>& b, const std::string& label) {
    if (!Tag(b, 0, "OggS") || b.size() < 28) return MakeError(label + ": not an Ogg file (no OggS page)");
    std::size_t segments = b[26];
    // The page header is 27 bytes and then one length byte per segment, so with 1 segment the
    // first packet starts at 28.
    std::size_t packet = 27 + segments;
    std::uint32_t serial = Read32(b, 14);
    Header header;
    std::uint64_t skip = 0;
    if (Tag(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
        header.channels = b[packet + 11];
        header.frequency = static_cast<int>(Read32(b, packet + 12));
    } else if (Tag(b, packet, "OpusHead") && packet + 16 <= b.size()) {
        header.channels = b[packet + 9];
        // Samples the decoder drops at the start; they count in the positions, so they come off
        // the length below.
        skip = Read16(b, packet + 10);
        // Opus positions always count at 48 kHz, whatever the input rate was.
        header.frequency = 48000;
    } else {
        return MakeError(label + ": the Ogg stream is neither Vorbis nor Opus");
    }
    if (header.channels <= 0 || header.frequency <= 0) return MakeError(label + ": the stream header gives no channels or rate");
    // The last page of the stream carries the position of its last sample.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        // The serial must match the first page's, so a page of another stream in the file is
        // passed over.
        if (Tag(b, at, "OggS") && at + 18 <= b.size() && Read32(b, at + 14) == serial) {
            std::uint64_t granule = Read64(b, at + 6);
            // All bits set means that no packet ends on this page, so the search goes on towards
            // the start.
            if (granule != ~0ull) {
                // Opus with a position of 96312 and a skip of 312 gives 96000 / 48000 = 2 seconds;
                // a position within the skip gives 0.
                header.length = static_cast<float>(granule > skip ? granule - skip : 0) / static_cast<float>(header.frequency);
                return header;
            }
        }
        if (at == 0) break;
    }
    return MakeError(label + ": no page gives the stream's length");
}
}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, Format format,
                                                        const std::string& label) {
    auto header = format == Format::Wav ? ReadWav(bytes, label) : ReadOgg(bytes, label);
    if (!header) return header.TakeError();
    auto clip = std::make_shared<AudioClip>();
    clip->format = format;
    clip->bytes = std::move(bytes);
    clip->channels = header->channels;
    clip->frequency = header->frequency;
    clip->length = header->length;
    return clip;
}

TQ_REGISTER_ASSET(AudioClip, "audio") {
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::filesystem::path folder = engine.Config().dataFolder / "audio";
        AudioClip::Format format = AudioClip::Format::Wav;
        std::string file = name + ".wav";
        // The .wav wins when both exist. When neither does, the .wav is still tried and its failed
        // read gives the error below.
        if (!std::filesystem::exists(folder / file) && std::filesystem::exists(folder / (name + ".ogg"))) {
            format = AudioClip::Format::Ogg;
            file = name + ".ogg";
        }
        auto bytes = ReadBinaryFile(folder / file);
        if (!bytes) return MakeError("audio clip '" + name + "': no audio/" + name + ".wav or .ogg");
        auto clip = AudioClip::FromBytes(std::move(*bytes), format, "audio/" + file);
        if (!clip) return clip.TakeError();
        (*clip)->name = name;
        return std::static_pointer_cast<void>(*clip);
    });
}

}  // namespace engine
