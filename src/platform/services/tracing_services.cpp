/*
 * Writes a trace line for a service call and passes the call with the same arguments to the
 * wrapped object, handing back whatever that returns. The line normally goes out before the inner
 * call, so the trace shows the request even if the inner call throws. Saving a box is the
 * exception, since its event name depends on the outcome.
 */
#include "platform/services/tracing_services.h"

#include "platform/number_text.h"

namespace platform {
namespace {

// Shared form of the channel field, so channel 2 reads "channel=2" in each audio line that names a
// channel.
std::string channelLine(int channel) {
  return "channel=" + std::to_string(channel);
}

}  // namespace

Sound TracingAudio::load(const std::string& file) {
  trace_.write("sound.load", file);
  return inner_.load(file);
}

// With no options given, the line spells out "any", 0 and "none", keeping the same fields as the
// overload below.
void TracingAudio::play(const Sound& sound) {
  trace_.write("sound.play", sound.name + " channel=any loops=0 limit=none");
  inner_.play(sound);
}

void TracingAudio::play(const Sound& sound, const ChannelPlay& how) {
  // The limit is optional and must be tested before it is read; an absent one is written as
  // "none".
  const std::string limit = how.limit ? std::to_string(how.limit->count()) : "none";
  trace_.write("sound.play", sound.name + " " + channelLine(how.channel) +
                                 " loops=" + std::to_string(how.loops) + " limit=" + limit);
  inner_.play(sound, how);
}

void TracingAudio::setVolume(int channel, double volume) {
  // As the game gives it (0.2), in the same form as every number the trace writes.
  trace_.write("sound.volume", channelLine(channel) + " " + shortestNumber(volume));
  inner_.setVolume(channel, volume);
}

void TracingAudio::fadeOut(int channel, Millis duration) {
  trace_.write("sound.fadeout", channelLine(channel) + " " + std::to_string(duration.count()));
  inner_.fadeOut(channel, duration);
}

void TracingAudio::rewind(int channel) {
  trace_.write("sound.rewind", channelLine(channel));
  inner_.rewind(channel);
}

void TracingAudio::stop(int channel) {
  trace_.write("sound.stop", channelLine(channel));
  inner_.stop(channel);
}

std::shared_ptr<Box> TracingBoxStore::load(const std::string& name) {
  trace_.write("box.load", name);
  return inner_.load(name);
}

bool TracingBoxStore::save(const Box& box) {
  std::string details = box.name();
  // Adds each entry as key=value after the box's name: a box "b" holding n = 3 gives "b n=3".
  for (const auto& [key, value] : box.values().items()) details += " " + key + "=" + value.dump();
  // Saves first, because the result picks the event name; the caller gets the same result back.
  const bool saved = inner_.save(box);
  trace_.write(saved ? "box.save" : "box.save-failed", details);
  return saved;
}

void TracingSystem::hideStatusBar() {
  trace_.write("system.statusbar", "hidden");
  inner_.hideStatusBar();
}

void TracingSystem::setImmersiveSticky() {
  trace_.write("system.immersive", "immersiveSticky");
  inner_.setImmersiveSticky();
}

void TracingSystem::print(const std::string& line) {
  trace_.write("console", line);
  inner_.print(line);
}

void TracingSystem::openUrl(const std::string& url) {
  trace_.write("url.open", url);
  inner_.openUrl(url);
}

}  // namespace platform
