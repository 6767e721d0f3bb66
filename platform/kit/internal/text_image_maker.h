#pragma once

#include <QThreadPool>

#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/internal/single.h"
#include "platform/kit/text_image.h"

namespace ui {

// Draws text pictures on one thread of its own, so that they come back in the order asked.
// GUI thread, but for the drawing itself.
class TextImageMaker : public Single<TextImageMaker> {
 public:
  TextImageMaker();
  ~TextImageMaker();

  void Later(const TextImageRequest& request, std::function<void(TextImage)> done);
  TextImage Now(const TextImageRequest& request);

 private:
  struct Job;
  // What the drawing needs of the theme, read here because the theme is the GUI thread's.
  static Job Prepare(const TextImageRequest& request);
  static TextImage Draw(const Job& job);

  nbase::MessageLoop& loop_ = *nbase::MessageLoop::Current();
  QThreadPool painter_;
  nbase::WeakCallbackFlag alive_;
};

}  // namespace ui
