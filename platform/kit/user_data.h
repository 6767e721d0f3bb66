#pragma once

namespace ui {

// Base of the records that can be attached to a control.
class UserDataBase {
 public:
  virtual ~UserDataBase() = default;
};

}  // namespace ui
