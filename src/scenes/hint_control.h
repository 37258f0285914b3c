#pragma once

#include <memory>

#include "app/app_context.h"
#include "scenes/wrong_answer_marks.h"

namespace scenes {

// The question screen's hint button with the stock shown beneath it. A press spends one hint
// from the stock (stored at once), takes the button away, shows the bank's hint for the
// question and clears a wrong answer's overlay; the answer still counts as it did.
class HintControl {
 public:
  HintControl(app::AppContext& ctx, WrongAnswerMarks& marks, int question)
      : ctx_(ctx), marks_(marks), question_(question) {}

  // Built at the end of the question screen's entry, on top of the answers.
  void build(platform::Group& view);

 private:
  void hintA(const platform::TouchEvent& event);

  app::AppContext& ctx_;
  WrongAnswerMarks& marks_;
  const int question_;
  std::weak_ptr<platform::Group> view_;
  int hintNumber_ = 0;
  std::weak_ptr<platform::ImageButton> hint_;
  std::weak_ptr<platform::Text> hintNumberText_;
};

}  // namespace scenes
