#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// A sanitizer build fails a test program that leaks; what libdbus keeps at the end must not. The
// message stands for what it keeps: it is never freed.
TEST(Sanitizers, LetLibdbusKeepWhatItHasAtTheEnd) {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  using NewCall = void* (*)(const char*, const char*, const char*, const char*);
  const auto new_call = reinterpret_cast<NewCall>(dlsym(library, "dbus_message_new_method_call"));
  ASSERT_NE(new_call, nullptr);
  EXPECT_NE(new_call("org.example", "/", "org.example.Kept", "Kept"), nullptr);
}

}  // namespace
