#include "platform/sdl/images/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/files/hi_res_name.h"
#include "platform/sdl/images/platform_images.h"

namespace platform::sdl {

namespace {

auto queuedJob(std::deque<ImageDecoder::Job>& jobs, const std::filesystem::path& path) {
  return std::find_if(jobs.begin(), jobs.end(),
                      [&path](const ImageDecoder::Job& job) { return job.path == path; });
}

std::string describe(const std::exception_ptr& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    return "out of memory while decoding";
  } catch (const std::exception& error) {
    return std::string("decoding failed: ") + error.what();
  } catch (...) {
    return "decoding failed";
  }
}

// What a finished decode holds, whether it delivered an image or what it threw.
ImageDecoder::Decoded resultOf(std::future<ImageDecoder::Decoded>& result) {
  try {
    return result.get();
  } catch (const std::future_error&) {
    return {nullptr, "decoding was stopped"};
  } catch (...) {
    return {nullptr, describe(std::current_exception())};
  }
}

}  // namespace

std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes) {
  if (hiRes) {
    const std::filesystem::path doubled = assetDir / hiResName(file);
    std::error_code error;
    if (std::filesystem::is_regular_file(doubled, error)) return doubled;
  }
  return assetDir / file;
}

ImageDecoder::ImageDecoder(DecodeFile decode) : decode_(std::move(decode)) {
  if (!decode_) {
    decode_ = [this](const std::filesystem::path& path) { return decodeImageFile(path, &budget_); };
  }
  // The decoders' libraries are loaded here, once, rather than by racing workers.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // SDL shares one description of each pixel format among all surfaces, made by whichever
  // thread first needs it, under a lock of its own that a thread sanitizer cannot see. Those
  // the decoders and reductions use are made here, before any worker, and held while the workers
  // live.
  const unsigned workers = imageDecodeWorkers();
  if (workers > 0) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGBA32,
                                SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
      if (SDL_PixelFormat* held = SDL_AllocFormat(format)) formats_.push_back(held);
    }
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < std::min(workers, cores); ++i) workers_.emplace_back([this] { work(); });
}

ImageDecoder::~ImageDecoder() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A worker waiting for room that only the images nobody took would give back stops.
  budget_.close();
  for (std::thread& worker : workers_) worker.join();
  for (Job& job : jobs_) discard(job);
  jobs_.clear();  // never started: their futures now hold a broken promise
  for (auto& [path, pending] : pending_) dropped_.push_back(std::move(pending.result));
  freeDropped(true);
  for (SDL_PixelFormat* format : formats_) SDL_FreeFormat(format);
}

void ImageDecoder::start(const std::filesystem::path& path, std::optional<ImageTarget> target) {
  freeDropped(false);
  const auto found = pending_.find(path);
  if (found != pending_.end()) {
    Pending& pending = found->second;
    if (!target || pending.target == target) return;
    if (pending.target) {
      // Reduced for another size: nothing of it serves this one.
      drop(found);
    } else {
      {
        const std::lock_guard lock(mutex_);
        const auto queued = queuedJob(jobs_, path);
        if (queued != jobs_.end()) {
          queued->target = pending.target = target;
          return;
        }
      }
      // A decode still running is reduced by the taker, as without a target.
      if (pending.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      Job job{path, {}, target, true, resultOf(pending.result)};
      pending = {job.result.get_future(), target, true};
      {
        // Ahead of the decodes queued: it is short, and wanted by the next frame.
        const std::lock_guard lock(mutex_);
        jobs_.push_front(std::move(job));
      }
      wake_.notify_one();
      return;
    }
  }
  Job job{path, {}, target};
  pending_.emplace(path, Pending{job.result.get_future(), target});
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ImageDecoder::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job.result.set_value(run(job));
    } catch (...) {
      job.result.set_exception(std::current_exception());
    }
  }
  // SDL keeps each thread's error message in storage of its own, which only its own threads
  // release when they end.
  SDL_TLSCleanup();
}

ImageDecoder::Decoded ImageDecoder::run(Job& job) {
  Decoded decoded = job.decodedAlready ? std::exchange(job.decoded, {}) : decode_(job.path);
  if (job.target && decoded.surface) reduce(decoded, *job.target);
  return decoded;
}

void ImageDecoder::reduce(Decoded& decoded, ImageTarget target) {
  const PixelSize file{decoded.surface->w, decoded.surface->h};
  SDL_Surface* smaller = reducedFor(decoded.surface, target);
  if (!smaller) return;
  SDL_FreeSurface(decoded.surface);
  decoded.surface = smaller;
  decoded.reducedFor = target;
  decoded.reducedFrom = file;
  if (decoded.held > 0) {
    const long long held = static_cast<long long>(smaller->pitch) * smaller->h;
    budget_.release(decoded.held - held);
    decoded.held = held;
  }
}

void ImageDecoder::discard(Job& job) {
  if (!job.decodedAlready) return;
  if (SDL_Surface* surface = handOver(job.decoded)) SDL_FreeSurface(surface);
  job.decoded = {};
}

ImageDecoder::Decoded ImageDecoder::runHere(Job& job) {
  try {
    Decoded decoded = run(job);
    decoded.surface = handOver(decoded);
    return decoded;
  } catch (...) {
    return {nullptr, describe(std::current_exception())};
  }
}

ImageDecoder::Decoded ImageDecoder::take(const std::filesystem::path& path) {
  freeDropped(false);
  const auto found = pending_.find(path);
  if (found == pending_.end()) {
    Job job{path, {}};
    return runHere(job);
  }
  {
    // Still queued behind the others: running it here is sooner than waiting for a worker.
    std::unique_lock lock(mutex_);
    const auto queued = queuedJob(jobs_, path);
    if (queued != jobs_.end()) {
      Job job = std::move(*queued);
      jobs_.erase(queued);
      lock.unlock();
      pending_.erase(found);
      return runHere(job);
    }
  }
  // A scripted run's frame waits here, for a decode that may itself wait for room that only
  // this thread gives back: with nothing running, one more is let in until it is this one.
  while (found->second.result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
    budget_.admitOne();
  Decoded decoded = resultOf(found->second.result);
  pending_.erase(found);
  decoded.surface = handOver(decoded);
  return decoded;
}

bool ImageDecoder::finished(const std::filesystem::path& path) const {
  const auto found = pending_.find(path);
  return found == pending_.end() || found->second.decoded ||
         found->second.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SDL_Surface* ImageDecoder::handOver(Decoded& decoded) {
  budget_.release(decoded.held);
  decoded.held = 0;
  return decoded.surface;
}

void ImageDecoder::keepOnly(const std::set<std::filesystem::path>& keep) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    it = keep.contains(it->first) ? std::next(it) : drop(it);
  }
  freeDropped(false);
}

std::map<std::filesystem::path, ImageDecoder::Pending>::iterator ImageDecoder::drop(
    std::map<std::filesystem::path, Pending>::iterator pending) {
  bool queued = false;
  {
    const std::lock_guard lock(mutex_);
    const auto job = queuedJob(jobs_, pending->first);
    queued = job != jobs_.end();
    if (queued) {
      discard(*job);
      jobs_.erase(job);
    }
  }
  if (!queued) dropped_.push_back(std::move(pending->second.result));
  return pending_.erase(pending);
}

void ImageDecoder::freeDropped(bool wait) {
  std::erase_if(dropped_, [this, wait](std::future<Decoded>& result) {
    if (!wait && result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return false;
    Decoded decoded = resultOf(result);
    if (SDL_Surface* surface = handOver(decoded)) SDL_FreeSurface(surface);
    return true;
  });
}

}  // namespace platform::sdl
