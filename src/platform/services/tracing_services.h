/*
 * Wraps the audio, box store and system services behind their own interfaces, so a caller can use
 * a traced service wherever it expects a plain one. Each wrapper holds only references to the
 * inner service and to the trace, adds no state of its own and leaves results unchanged.
 */
#pragma once

#include "platform/services/audio.h"
#include "platform/services/box_store.h"
#include "platform/services/system_services.h"
#include "platform/services/trace.h"

namespace platform {

// Decorators that write every call to the trace and pass it on, so that each backend (SDL,
// or a test's recording one) is traced the same way.

class TracingAudio : public Audio {
 public:
  TracingAudio(Audio& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  Sound load(const std::string& file) override;
  void play(const Sound& sound) override;
  void play(const Sound& sound, const ChannelPlay& how) override;
  void setVolume(int channel, double volume) override;
  void fadeOut(int channel, Millis duration) override;
  void rewind(int channel) override;
  void stop(int channel) override;

 private:
  // Not owned: the inner service and the trace must both outlive this wrapper. The same holds for
  // the other two wrappers.
  Audio& inner_;
  Trace& trace_;
};

class TracingBoxStore : public BoxStore {
 public:
  TracingBoxStore(BoxStore& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  std::shared_ptr<Box> load(const std::string& name) override;
  bool save(const Box& box) override;
  // Passed straight on, with no trace line written here.
  void keepAside(const std::string& name, const std::string& why) override {
    inner_.keepAside(name, why);
  }

 private:
  BoxStore& inner_;
  Trace& trace_;
};

class TracingSystem : public SystemServices {
 public:
  TracingSystem(SystemServices& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  void hideStatusBar() override;
  void setImmersiveSticky() override;
  // The three queries only read, so they are answered by the inner service without a trace line.
  PixelSize pixelSize() const override { return inner_.pixelSize(); }
  std::string platformName() const override { return inner_.platformName(); }
  std::string platformVersion() const override { return inner_.platformVersion(); }
  void openUrl(const std::string& url) override;
  void print(const std::string& line) override;

 private:
  SystemServices& inner_;
  Trace& trace_;
};

}  // namespace platform
