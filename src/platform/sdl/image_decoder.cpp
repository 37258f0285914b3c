/*
 * Decodes image files on worker threads ahead of their use. start queues a job and keeps its
 * future in pending_; a worker fulfils it, and take hands the result over, decoding on the spot if
 * no worker has begun. The mutex guards the job queue and the stop flag but not pending_, so
 * start, take and keepOnly must be called from one thread.
 */
#include "platform/sdl/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "platform/files/bounded_read.h"
#include "platform/files/image_size.h"
#include "platform/sdl/image_textures.h"

namespace platform::sdl {

namespace {

// Enough to decode a screen's few images side by side. A browser build has no threads: there
// every image is decoded when it is taken.
#ifdef __EMSCRIPTEN__
constexpr unsigned kWorkers = 0;
#else
constexpr unsigned kWorkers = 4;
#endif

std::string tooLarge(long width, long height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(kMaxImageSide) + " a side that can be drawn";
}

// Returns either a surface, which the receiver must free, or null with the reason. The size the
// file declares is checked first, so an oversized image is refused before memory is spent on its
// pixels.
ImageDecoder::Decoded decode(const std::filesystem::path& path) {
  const BoundedRead read = readBoundedFile(path, kMaxImageBytes);
  if (read.problem != ReadProblem::none) return {nullptr, describe(read.problem)};
  if (const auto declared = declaredImageSize(read.bytes)) {
    if (declared->width > kMaxImageSide || declared->height > kMaxImageSide) {
      return {nullptr, tooLarge(declared->width, declared->height)};
    }
  }
  // The stream reads straight from read.bytes without copying, so the bytes must outlive the load;
  // the 1 makes IMG_Load_RW close the stream, even on failure.
  SDL_RWops* source = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
  SDL_Surface* surface = source ? IMG_Load_RW(source, 1) : nullptr;
  // SDL keeps its error per thread, so it is read on the thread that failed.
  if (!surface) return {nullptr, IMG_GetError()};
  // Checked again on the real surface, since a file may have had no declared size to go by.
  if (surface->w > kMaxImageSide || surface->h > kMaxImageSide) {
    ImageDecoder::Decoded refused{nullptr, tooLarge(surface->w, surface->h)};
    SDL_FreeSurface(surface);
    return refused;
  }
  return {surface, {}};
}

// The caller must hold the mutex for as long as it uses the iterator.
auto queuedJob(std::deque<ImageDecoder::Job>& jobs, const std::filesystem::path& path) {
  return std::find_if(jobs.begin(), jobs.end(),
                      [&path](const ImageDecoder::Job& job) { return job.path == path; });
}

}  // namespace

std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes) {
  if (hiRes) {
    const std::filesystem::path doubled = assetDir / hiResName(file);
    // With an error code the check does not throw; a failed lookup falls back to the plain file.
    std::error_code error;
    if (std::filesystem::is_regular_file(doubled, error)) return doubled;
  }
  return assetDir / file;
}

ImageDecoder::ImageDecoder() {
  // The decoders' libraries are loaded here, once, rather than by racing workers.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // hardware_concurrency may return 0 when the count is unknown; one worker is still started then.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < std::min(kWorkers, cores); ++i)
    workers_.emplace_back([this] { work(); });
}

ImageDecoder::~ImageDecoder() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so a worker between testing its condition and going to sleep cannot miss
    // the wake-up.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  jobs_.clear();  // never started: their futures now hold a broken promise
  // Results nobody took still own their surfaces, and only these futures can reach them.
  for (auto& [path, result] : pending_) {
    try {
      if (SDL_Surface* surface = result.get().surface) SDL_FreeSurface(surface);
    } catch (const std::future_error&) {
    }
  }
}

void ImageDecoder::start(const std::filesystem::path& path) {
  if (pending_.contains(path)) return;
  Job job{path, {}};
  pending_.emplace(path, job.result.get_future());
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
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Decoded outside the lock, so other workers can pick up jobs meanwhile.
    job.result.set_value(decode(job.path));
  }
}

ImageDecoder::Decoded ImageDecoder::take(const std::filesystem::path& path) {
  const auto found = pending_.find(path);
  if (found == pending_.end()) return decode(path);
  {
    // Still queued behind the others: decoding it here is sooner than waiting for a worker.
    const std::lock_guard lock(mutex_);
    const auto queued = queuedJob(jobs_, path);
    if (queued != jobs_.end()) {
      jobs_.erase(queued);
      pending_.erase(found);
      return decode(path);
    }
  }
  // A worker already has this job, so get waits until it is done. A future gives its value once;
  // the entry goes, and a later take of the same path decodes afresh.
  Decoded decoded = found->second.get();
  pending_.erase(found);
  return decoded;
}

void ImageDecoder::keepOnly(const std::set<std::filesystem::path>& keep) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (keep.contains(it->first)) {
      ++it;
      continue;
    }
    bool queued = false;
    {
      const std::lock_guard lock(mutex_);
      const auto job = queuedJob(jobs_, it->first);
      queued = job != jobs_.end();
      if (queued) jobs_.erase(job);
    }
    if (!queued) {
      // A job no longer queued is running or finished: its surface must be waited for and freed,
      // or it would leak.
      if (SDL_Surface* surface = it->second.get().surface) SDL_FreeSurface(surface);
    }
    it = pending_.erase(it);
  }
}

}  // namespace platform::sdl
