// Plays through ALSA into a private configuration whose default device is ALSA's "file"
// plugin, which writes every frame the player sends to a file or a pipe: the test sees
// exactly what a loudspeaker would have been sent.
#include "sound/WavePlayer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The same tone as AIFF: a sound, yet no wave file.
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

Samples samplesOf(const std::string& bytes) {
    Samples s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        s[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return s;
}

Samples readOutput(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return samplesOf(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Where the whole of `sound` starts in `output`, if it is there.
std::optional<std::size_t> find(const Samples& output, const Samples& sound) {
    const auto at = std::search(output.begin(), output.end(), sound.begin(), sound.end());
    if (at == output.end()) return std::nullopt;
    return static_cast<std::size_t>(at - output.begin());
}

// A failing wait's bound only; long enough for a busy machine.
constexpr std::chrono::seconds kPatience{60};

bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillorn-wave-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        output_ = dir_ / "output.raw";
        useDevice("pcm.!default { type file slave.pcm { type null } file \"" + output_.string() +
                  "\" format raw }\n");
    }
    void TearDown() override {
        unsetenv("ALSA_CONFIG_PATH");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // ALSA reads this instead of the system's configuration when the player opens the device.
    void useDevice(const std::string& configuration) {
        const fs::path file = dir_ / ("alsa-" + std::to_string(++configurations_) + ".conf");
        std::ofstream(file) << configuration;
        setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
    }

    WavePlayer::Alert countAlerts() {
        return [this] { ++alerts_; };
    }

    fs::path dir_;
    fs::path output_;
    int configurations_ = 0;
    int alerts_ = 0;
};

TEST_F(WavePlayerTest, PlaysTheWholeWaveOnceAndClosesTheDevice) {
    const Samples beep = tone(4410, 8000);
    writeWave(dir_ / "beep.wav", beep);
    WavePlayer player(countAlerts());
    player.play((dir_ / "beep.wav").string());
    // The plugin writes its last frames when the device closes: the file is whole only then.
    ASSERT_TRUE(waitFor([&] { return readOutput(output_) == beep; }))
        << "the device got " << readOutput(output_).size() << " samples, not exactly the tone's " << beep.size();
    EXPECT_EQ(alerts_, 0);
}

TEST_F(WavePlayerTest, NewSoundCutsOffThePlayingOne) {
    // A pipe that the test reads only when it wants to holds the long sound mid-way, as a
    // real device would play it, so the short one surely comes while it plays.
    const fs::path pipe = dir_ / "device.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    useDevice("pcm.!default { type file slave.pcm { type null } file \"" + pipe.string() + "\" format raw }\n");

    const Samples longSound = tone(2 * kRate, 8000);
    const Samples shortSound = tone(4410, 3000);
    writeWave(dir_ / "long.wav", longSound);
    writeWave(dir_ / "short.wav", shortSound);
    std::string bytes;
    {
        WavePlayer player(countAlerts());
        player.play((dir_ / "long.wav").string());
        ASSERT_TRUE(waitFor([&] {
            int queued = 0;
            return ::ioctl(reader, FIONREAD, &queued) == 0 && queued >= 32768;
        }));
        player.play((dir_ / "short.wav").string());
        // Read until the device closes after the short sound.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        char buffer[65536];
        for (;;) {
            pollfd ready{reader, POLLIN, 0};
            ::poll(&ready, 1, 100);
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
            if (got == 0 || std::chrono::steady_clock::now() > deadline) break;
        }
    }
    ::close(reader);
    const Samples out = samplesOf(bytes);
    const auto at = find(out, shortSound);
    ASSERT_TRUE(at.has_value()) << "the short sound never reached the device";
    const auto isLong = [](std::int16_t v) { return v == 8000 || v == -8000; };
    const auto shortStart = out.begin() + static_cast<std::ptrdiff_t>(*at);
    EXPECT_LT(static_cast<std::size_t>(std::count_if(out.begin(), shortStart, isLong)), longSound.size())
        << "the long sound was not cut off";
    EXPECT_TRUE(std::none_of(shortStart, out.end(), isLong)) << "the long sound went on";
}

TEST_F(WavePlayerTest, ReadsTheFileAfreshAtEachPlay) {
    const Samples first = tone(2205, 8000);
    const Samples second = tone(2205, 3000);
    const fs::path wave = dir_ / "sound.wav";
    WavePlayer player(countAlerts());
    writeWave(wave, first);
    player.play(wave.string());
    ASSERT_TRUE(waitFor([&] { return find(readOutput(output_), first).has_value(); }));
    writeWave(wave, second);
    player.play(wave.string());
    EXPECT_TRUE(waitFor([&] { return find(readOutput(output_), second).has_value(); }))
        << "the old content played again";
}

TEST_F(WavePlayerTest, BadFileAlertsOnceAndPlaysNothing) {
    const Samples sentinel = tone(2205, 8000);
    writeWave(dir_ / "good.wav", sentinel);
    std::ofstream(dir_ / "empty.wav").close();
    std::ofstream(dir_ / "text.wav") << "This is not a sound, only some words.\n";
    fs::create_directory(dir_ / "folder.wav");
    ASSERT_EQ(mkfifo((dir_ / "pipe.wav").c_str(), 0600), 0);
    writeAiff(dir_ / "aiff.wav", tone(2205, 3000));
    {
        std::ofstream headerOnly(dir_ / "header.wav", std::ios::binary);
        headerOnly.write("RIFF\x24\0\0\0WAVE", 12);
    }
    {
        // 12-bit samples: a wave, but in no layout a device takes.
        std::ofstream odd(dir_ / "odd.wav", std::ios::binary);
        odd.write("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x0c\0data\x04\0\0\0\1\2\3\4", 48);
    }

    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing", "absent.wav"},
        {"empty", "empty.wav"},
        {"text named .wav", "text.wav"},
        {"directory", "folder.wav"},
        {"named pipe, which must not block", "pipe.wav"},
        {"AIFF named .wav", "aiff.wav"},
        {"wave header without chunks", "header.wav"},
        {"12-bit samples", "odd.wav"},
        {"empty path", ""},
    };
    WavePlayer player(countAlerts());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = alerts_;
        EXPECT_NO_THROW(player.play(c.file.empty() ? std::string() : (dir_ / c.file).string()));
        EXPECT_EQ(alerts_, before + 1);
    }
    // A good sound after the bad ones: it is all the device ever got.
    player.play((dir_ / "good.wav").string());
    EXPECT_TRUE(waitFor([&] { return readOutput(output_) == sentinel; })) << "a bad file made a sound";
}

TEST_F(WavePlayerTest, AlertThatThrowsStaysInside) {
    WavePlayer player([] { throw std::runtime_error("no alert today"); });
    EXPECT_NO_THROW(player.play((dir_ / "absent.wav").string()));
}

TEST_F(WavePlayerTest, WithoutDeviceStaysQuietAndDoesNotTryAgain) {
    { WavePlayer neverPlayed(countAlerts()); }  // never opened: nothing to close

    const Samples beep = tone(2205, 8000);
    writeWave(dir_ / "beep.wav", beep);
    // ALSA's own configuration errors would otherwise reach the terminal.
    useDevice("pcm.!default { type plug slave.pcm \"nosuchdevice\" }\n");
    const fs::path errors = dir_ / "stderr.txt";
    const int savedStderr = ::dup(2);
    const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(errorFile, 2);
    {
        WavePlayer player(countAlerts());
        player.play((dir_ / "beep.wav").string());
        EXPECT_TRUE(waitFor([&] { return player.deviceFailed(); }));
        // A device that works now is not tried: the failure stands for the player's life.
        useDevice("pcm.!default { type file slave.pcm { type null } file \"" + output_.string() +
                  "\" format raw }\n");
        player.play((dir_ / "beep.wav").string());
        player.play((dir_ / "absent.wav").string());
    }
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    ::close(errorFile);
    EXPECT_EQ(alerts_, 0) << "with no device the file is not at fault";
    EXPECT_FALSE(fs::exists(output_));
    std::ifstream written(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "");
}

}  // namespace
}  // namespace quillorn
