/*
 * Stands in for the platform and the random source so that puzzle-window tests run without a
 * window system, files or sound. FakePlatform records each message box, wave, modal show, unload
 * and end request in public fields that tests read afterwards. Tests can also fill public fields
 * beforehand to script picture files, playback failure and screen size. FakePictureClip cuts a
 * FakePicture into cells whose tags name the source picture and the cell number, so a test can
 * tell which cell ended up where. ScriptedRandom hands out a queued list of numbers.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forms/RunTimeError.h"
#include "platform/Platform.h"
#include "platform/RandomSource.h"

namespace quillorn::testing {

// A picture known by a name and a size; a cell of it is named after its source and cell.
struct FakePicture : Picture {
    FakePicture(std::string name, int w, int h) : tag(std::move(name)), width(w), height(h) {}
    int widthPixels() const override { return width; }
    int heightPixels() const override { return height; }
    std::string tag;
    int width, height;
};

// Gives an empty tag for a null picture, otherwise the tag the FakePicture was built with.
inline std::string tagOf(const PicturePtr& picture) {
    if (!picture) return "";
    return static_cast<const FakePicture&>(*picture).tag;
}

// Cuts into whole cells of a fifth of the picture, as the real component does.
class FakePictureClip : public PictureClip {
public:
    void setPicture(PicturePtr picture) override { picture_ = std::move(picture); }
    PicturePtr picture() const override { return picture_; }
    // With no picture set, both cell sizes are 0.
    long CellWidth() const override { return picture_ ? picture_->widthPixels() / kColumns : 0; }
    long CellHeight() const override { return picture_ ? picture_->heightPixels() / kRows : 0; }
    // The tag joins the source tag and the cell number, e.g. cell 3 of "tower" becomes "tower#3",
    // sized as one cell; with no picture set it is "#3" of size 0 by 0.
    PicturePtr GraphicCell(std::int16_t cell) const override {
        return std::make_shared<FakePicture>(tagOf(picture_) + "#" + std::to_string(cell),
                                             static_cast<int>(CellWidth()), static_cast<int>(CellHeight()));
    }

private:
    PicturePtr picture_;
};

struct ShownMessage {
    std::string prompt;
    MessageIcon icon;
    std::string title;
};

class FakePlatform : public Platform {
public:
    FakePlatform() {
        stored_[StoredPicture::Tower] = std::make_shared<FakePicture>("tower", 360, 270);
        stored_[StoredPicture::Castle] = std::make_shared<FakePicture>("castle", 360, 270);
        stored_[StoredPicture::ClipStart] = std::make_shared<FakePicture>("clip-start", 360, 270);
    }

    // A picture not set in the constructor is made once as a 10 by 10 "stored" picture and kept,
    // so later calls return the same pointer.
    PicturePtr storedPicture(StoredPicture which) override {
        auto& picture = stored_[which];
        if (!picture) picture = std::make_shared<FakePicture>("stored", 10, 10);
        return picture;
    }
    std::unique_ptr<PictureClip> createPictureClip() override { return std::make_unique<FakePictureClip>(); }

    PicturePtr LoadPicture(const std::string& fileName) override {
        // Counts every attempt, including those that throw.
        ++loads;
        // The too-large set is checked first, so a name in both sets fails as too large.
        if (tooLargeFiles.count(fileName)) throw RunTimeError(ErrorKind::PictureTooLarge, "too large " + fileName);
        const auto found = files.find(fileName);
        if (found == files.end()) throw RunTimeError(ErrorKind::PictureLoad, "cannot read " + fileName);
        return found->second;
    }

    void MsgBox(const std::string& prompt, MessageIcon icon, const std::string& title) override {
        // The message is recorded before the callback runs, so the callback sees it as the last
        // entry.
        messages.push_back({prompt, icon, title});
        if (onMessage) onMessage(messages.back());
    }

    void playWave(const std::string& path) override {
        // The path is recorded even when playback is set to fail.
        waves.push_back(path);
        if (failPlayback) throw std::runtime_error("no audio");
    }
    std::string programFolder() const override { return "/game"; }

    Twips screenWidth() const override { return screenW; }
    Twips screenHeight() const override { return screenH; }

    // Does not block: it raises the form's load, runs the test's hook if one is set, and returns.
    void showModal(Form& form) override {
        ++modalShows;
        form.raiseLoad();
        if (whileModal) whileModal(form);
    }
    void unload(Form&) override { ++unloads; }
    void endProgram() override { ++endRequests; }

    // Wave names played, in order: "/game/up.wav" becomes "up".
    std::vector<std::string> waveNames() const {
        std::vector<std::string> names;
        // Drops the 6 characters of "/game/" and the 4 of ".wav", e.g. "/game/slide.wav" (15
        // characters) gives substr(6, 5), "slide"; paths are expected to have that shape.
        for (const auto& path : waves) names.push_back(path.substr(6, path.size() - 10));
        return names;
    }

    std::map<StoredPicture, PicturePtr> stored_;
    std::map<std::string, PicturePtr> files;
    std::set<std::string> tooLargeFiles;  // readable, but refused before decoding
    std::vector<ShownMessage> messages;
    std::function<void(const ShownMessage&)> onMessage;
    std::vector<std::string> waves;
    bool failPlayback = false;
    // 15 twips a pixel: 15360 / 15 = 1024 and 11520 / 15 = 768.
    Twips screenW = 15360_tw;  // 1024 by 768 pixels
    Twips screenH = 11520_tw;
    std::function<void(Form&)> whileModal;
    int modalShows = 0, unloads = 0, endRequests = 0, loads = 0;
};

// Gives chosen numbers, then zeros; counts reseeds.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::deque<float> chosen) : numbers(std::move(chosen)) {}
    float Rnd() override {
        // Counts draws even after the queue runs out.
        ++draws;
        if (numbers.empty()) return 0.0f;
        const float r = numbers.front();
        numbers.pop_front();
        return r;
    }
    // Only counts; the queued numbers are unchanged.
    void Randomize() override { ++reseeds; }

    std::deque<float> numbers;
    int draws = 0, reseeds = 0;
};

}  // namespace quillorn::testing
