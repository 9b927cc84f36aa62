// Plays through the real SDL backend with SDL's "disk" driver, which writes the mixed
// output to a file, so the test sees exactly what a loudspeaker would have been sent.
#include "qt/SdlWavePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quillorn {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;  // interleaved stereo, as the player opens the device

constexpr std::uint32_t kRate = 44100;

// A square wave that is never zero, so its first and last frames stand out from silence.
Samples tone(std::size_t frames, std::int16_t amplitude) {
    Samples s;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>((i / 50) % 2 == 0 ? amplitude : -amplitude);
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}

void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void putBe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void writeWave(const fs::path& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    putLe(out, 16, 4);            // fmt chunk size
    putLe(out, 1, 2);             // PCM
    putLe(out, 2, 2);             // channels
    putLe(out, kRate, 4);
    putLe(out, kRate * 4, 4);     // bytes per second
    putLe(out, 4, 2);             // bytes per frame
    putLe(out, 16, 2);            // bits per sample
    out << "data";
    putLe(out, dataBytes, 4);
    for (const std::int16_t s : samples) putLe(out, static_cast<std::uint16_t>(s), 2);
}

// The same tone as AIFF: SDL_mixer decodes it, yet it is no wave file.
void writeAiff(const fs::path& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "FORM";
    putBe(out, 4 + 26 + 16 + dataBytes, 4);
    out << "AIFFCOMM";
    putBe(out, 18, 4);
    putBe(out, 2, 2);                                       // channels
    putBe(out, static_cast<std::uint32_t>(samples.size() / 2), 4);  // frames
    putBe(out, 16, 2);                                      // bits per sample
    putBe(out, 0x400E, 2);                                  // 44100 as an 80-bit float
    putBe(out, 0xAC440000, 4);
    putBe(out, 0, 4);
    out << "SSND";
    putBe(out, 8 + dataBytes, 4);
    putBe(out, 0, 4);  // offset
    putBe(out, 0, 4);  // block size
    for (const std::int16_t s : samples) putBe(out, static_cast<std::uint16_t>(s), 2);
}

Samples readOutput(const fs::path& path) {
    // Only what is there now: the audio thread keeps appending while this reads.
    std::error_code noFileYet;
    const std::uintmax_t size = fs::file_size(path, noFileYet);
    if (noFileYet) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Samples s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        s[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return s;
}

// Where the whole of `sound` starts in `output`, if it is there.
std::optional<std::size_t> find(const Samples& output, const Samples& sound) {
    const auto at = std::search(output.begin(), output.end(), sound.begin(), sound.end());
    if (at == output.end()) return std::nullopt;
    return static_cast<std::size_t>(at - output.begin());
}

// Polls the disk driver's output until `done` holds; the audio thread writes on its own.
Samples waitForOutput(const fs::path& output, const std::function<bool(const Samples&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code ignored;
    Samples s = readOutput(output);
    while (!done(s) && std::chrono::steady_clock::now() < deadline &&
           fs::file_size(output, ignored) < (std::uintmax_t{16} << 20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        s = readOutput(output);
    }
    return s;
}

class SdlWavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillorn-wave-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        output_ = dir_ / "output.raw";
        // Read by SDL when the player opens audio on its first play.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        // Real-time pacing: without it the driver writes silence at disk speed, gigabytes a minute.
        unsetenv("SDL_DISKAUDIODELAY");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    SdlWavePlayer::Alert countAlerts() {
        return [this] { ++alerts_; };
    }

    fs::path dir_;
    fs::path output_;
    int alerts_ = 0;
};

TEST_F(SdlWavePlayerTest, PlaysTheWholeWaveExactly) {
    const Samples beep = tone(4410, 8000);
    writeWave(dir_ / "beep.wav", beep);
    Samples out;
    {
        SdlWavePlayer player(countAlerts());
        player.play((dir_ / "beep.wav").string());
        // Complete and followed by silence: the end is not cut.
        out = waitForOutput(output_, [&](const Samples& s) {
            const auto at = find(s, beep);
            return at && s.size() >= *at + beep.size() + 2048;
        });
    }
    const auto at = find(out, beep);
    ASSERT_TRUE(at.has_value()) << "the tone never reached the device";
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*at),
                            [](std::int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(*at + beep.size()), out.end(),
                            [](std::int16_t v) { return v == 0; }))
        << "the sound was heard more than once";
    EXPECT_EQ(alerts_, 0);
}

TEST_F(SdlWavePlayerTest, NewSoundCutsOffThePlayingOne) {
    const Samples longSound = tone(2 * kRate, 8000);
    const Samples shortSound = tone(4410, 3000);
    writeWave(dir_ / "long.wav", longSound);
    writeWave(dir_ / "short.wav", shortSound);
    Samples out;
    {
        SdlWavePlayer player(countAlerts());
        player.play((dir_ / "long.wav").string());
        waitForOutput(output_, [](const Samples& s) {
            return std::find(s.begin(), s.end(), std::int16_t{8000}) != s.end();
        });
        player.play((dir_ / "short.wav").string());
        out = waitForOutput(output_, [&](const Samples& s) { return find(s, shortSound).has_value(); });
    }
    const auto at = find(out, shortSound);
    ASSERT_TRUE(at.has_value());
    const auto isLong = [](std::int16_t v) { return v == 8000 || v == -8000; };
    const auto shortStart = out.begin() + static_cast<std::ptrdiff_t>(*at);
    EXPECT_LT(static_cast<std::size_t>(std::count_if(out.begin(), shortStart, isLong)), longSound.size())
        << "the first play waited for its sound to end";
    EXPECT_TRUE(std::none_of(shortStart, out.end(), isLong)) << "the long sound went on";
}

TEST_F(SdlWavePlayerTest, ReadsTheFileAfreshAtEachPlay) {
    const Samples first = tone(2205, 8000);
    const Samples second = tone(2205, 3000);
    const fs::path wave = dir_ / "sound.wav";
    SdlWavePlayer player(countAlerts());
    writeWave(wave, first);
    player.play(wave.string());
    waitForOutput(output_, [&](const Samples& s) { return find(s, first).has_value(); });
    writeWave(wave, second);
    player.play(wave.string());
    const Samples out = waitForOutput(output_, [&](const Samples& s) { return find(s, second).has_value(); });
    EXPECT_TRUE(find(out, second).has_value()) << "the old content played again";
}

TEST_F(SdlWavePlayerTest, BadFileAlertsOnceAndPlaysNothing) {
    const Samples sentinel = tone(2205, 8000);
    writeWave(dir_ / "good.wav", sentinel);
    std::ofstream(dir_ / "empty.wav").close();
    std::ofstream(dir_ / "text.wav") << "This is not a sound, only some words.\n";
    fs::create_directory(dir_ / "folder.wav");
    writeAiff(dir_ / "aiff.wav", tone(2205, 3000));
    {
        std::ofstream headerOnly(dir_ / "header.wav", std::ios::binary);
        headerOnly.write("RIFF\x24\0\0\0WAVE", 12);
    }

    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing", "absent.wav"},
        {"empty", "empty.wav"},
        {"text named .wav", "text.wav"},
        {"directory", "folder.wav"},
        {"AIFF named .wav", "aiff.wav"},
        {"wave header without chunks", "header.wav"},
        {"empty path", ""},
    };
    Samples out;
    {
        SdlWavePlayer player(countAlerts());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const int before = alerts_;
            EXPECT_NO_THROW(player.play(c.file.empty() ? std::string() : (dir_ / c.file).string()));
            EXPECT_EQ(alerts_, before + 1);
        }
        // A good sound after the bad ones: everything before it must be silence.
        player.play((dir_ / "good.wav").string());
        out = waitForOutput(output_, [&](const Samples& s) { return find(s, sentinel).has_value(); });
    }
    const auto at = find(out, sentinel);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*at),
                            [](std::int16_t v) { return v == 0; }))
        << "a bad file made a sound";
}

TEST_F(SdlWavePlayerTest, AlertThatThrowsStaysInside) {
    SdlWavePlayer player([] { throw std::runtime_error("no alert today"); });
    EXPECT_NO_THROW(player.play((dir_ / "absent.wav").string()));
}

TEST_F(SdlWavePlayerTest, WithoutDeviceStaysSilentAndRetriesLater) {
    { SdlWavePlayer neverPlayed(countAlerts()); }  // SDL never initialised: nothing to close

    const Samples beep = tone(2205, 8000);
    writeWave(dir_ / "beep.wav", beep);
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    SdlWavePlayer player(countAlerts());
    player.play((dir_ / "beep.wav").string());
    player.play((dir_ / "absent.wav").string());
    EXPECT_EQ(alerts_, 0) << "with no device the file is not at fault";
    EXPECT_FALSE(fs::exists(output_));

    // A device that appears later is found by the next play.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    player.play((dir_ / "beep.wav").string());
    const Samples out = waitForOutput(output_, [&](const Samples& s) { return find(s, beep).has_value(); });
    EXPECT_TRUE(find(out, beep).has_value());
}

}  // namespace
}  // namespace quillorn
