#pragma once
// Plays a video clip on a scene object in step with scaled game time: each frame it decodes
// every video frame whose time has come and keeps the latest as RGBA pixels for the renderer.
// A clip that ends stops the player unless it loops. Preparing opens the file and decodes the
// first frame, at once; a file that cannot be played leaves the player unprepared, with the
// reason in error() and in the log.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/video/video_clip.h"

namespace platform {

class Video_decoder;

class Video_player : public Component {
  public:
    Video_player();
    ~Video_player() override;

    // Start playing at the first frame after the player is enabled, with the clip it has then.
    // True on construction.
    bool play_on_awake = true;
    // Start again at the end instead of stopping; false on construction.
    bool looping = false;

    // May be null. A different clip stops the player and unprepares it.
    const std::shared_ptr<const Video_clip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<const Video_clip> clip);

    // Opens the clip and shows its first frame; does nothing when already prepared. Synchronous.
    void prepare();
    bool is_prepared() const { return decoder_ != nullptr; }
    // Starts (or restarts after the end) from the first frame, preparing first when needed;
    // does nothing while playing, or when the clip cannot be prepared or the player is disabled.
    void play();
    bool is_playing() const { return playing_; }
    // Stops and goes back to the first frame; the clip stays prepared.
    void stop();

    // The current frame, width × height × 4 bytes of RGBA rows, top first; empty until prepared.
    const std::vector<std::uint8_t>& frame_pixels() const { return pixels_; }
    int frame_width() const { return width_; }
    int frame_height() const { return height_; }
    // Position of the current frame in the clip (0 is the first); -1 before preparing.
    long long frame_index() const { return frame_index_; }
    // Counts every change of frame_pixels(), so a renderer uploads only new frames.
    long long frame_serial() const { return frame_serial_; }
    // Seconds of the clip played so far.
    double time() const { return time_; }
    // Seconds per frame of the prepared clip; 0 before preparing.
    double frame_duration() const;
    // Why the clip could not be prepared or played; empty when it could.
    const std::string& error() const { return error_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;

  private:
    void release();
    // Rewinds and shows the first frame; false (and unprepared) on a fault.
    bool restart();
    // Moves the clip on by `seconds`.
    void advance(double seconds);
    void show_current();
    void fault(std::string message);

    std::shared_ptr<const Video_clip> clip_;
    std::unique_ptr<Video_decoder> decoder_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    long long frame_index_ = -1;
    long long frame_serial_ = 0;
    double time_ = 0;
    double pending_pts_ = 0;
    double last_pts_ = 0;
    long long started_frame_ = -1;  // engine frame of the last play(), which does not advance
    bool pending_ = false;          // a decoded frame waits for its time
    bool stream_ended_ = false;
    bool playing_ = false;
    bool at_start_ = false;
    bool play_pending_ = false;
    std::string error_;
    std::string logged_error_;
};

}  // namespace platform
