#pragma once

namespace platform::sdl {

// The window loop's wait for images still decoding, apart from SDL. A frame whose images are
// not all decoded is held, with the game's clock stopped, so that no fade or slide runs
// unseen; one drawn without an image that was made to be taken is drawn again once whole.
// In the background neither is drawn, and the loop need not look again until it is back.
class ImageWait {
 public:
  enum class Frame { none, held, draw };

  // Whether the game's clock must stand still now: a frame waits for its images.
  // `ready`: every image on the stage is decoded.
  bool clockStands(bool ready) const { return holding_ && !ready; }
  // With the clock moved on: whether to draw, given whether the loop's rules ask for a frame.
  Frame decide(bool needsDraw, bool paused, bool ready);
  // The frame was drawn; `whole` unless it left out an image still decoding.
  void drawn(bool whole) { partial_ = !whole; }

  bool holding() const { return holding_; }
  // Whether the loop must look again a frame from now, with nothing else due: in front, while
  // a frame is held or was drawn without an image.
  bool polls(bool paused) const { return !paused && (holding_ || partial_); }

 private:
  bool holding_ = false;
  bool partial_ = false;
};

}  // namespace platform::sdl
