// Web Audio output.
#include "platform/web/audio_output.h"

#include "platform/core/system/run_rules.h"
#include "platform/web/bridge.h"

namespace pf::web {
namespace {

constexpr int Rate = 44100;
// How far the mix runs ahead of what the player has played: a few frames of
// the display, so that a late frame does not leave the player short.
constexpr std::uint64_t LeadFrames = 4096;

class WebAudio final : public sound::Output {
public:
    explicit WebAudio(bool followRunClock) : followRunClock_(followRunClock) {}
    ~WebAudio() override { Finish(); }
    int Rate() const override { return web::Rate; }
    bool Pulls() const override { return false; }
    std::uint64_t DueFrames() override {
        if (followRunClock_) return RunMilliseconds() * std::uint64_t(web::Rate) / 1000u;
        return std::uint64_t(web_audio_played()) + LeadFrames;
    }
    void Write(const std::int16_t* frames, int count) override {
        if (open_) web_audio_write(frames, count);
    }
    void Finish() override {
        if (open_) web_audio_close();
        open_ = false;
    }

private:
    bool followRunClock_;
    bool open_ = true;
};

}  // namespace

std::unique_ptr<sound::Output> OpenWebAudio(bool followRunClock, std::string& error) {
    if (!web_audio_open(Rate)) {
        error = "the page has no audio";
        return nullptr;
    }
    return std::make_unique<WebAudio>(followRunClock);
}

}  // namespace pf::web
