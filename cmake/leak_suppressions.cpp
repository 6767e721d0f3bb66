// Linked into the programs of a sanitizer build, whose runtime looks these functions up by name.

// A leak is ignored when one of these libraries is on its stack, so list only libraries that do not
// call our code.
extern "C" const char* __lsan_default_suppressions() {
  return
      // Its caches are reached through offsets, which the scan does not take for pointers.
      "leak:libfontconfig.so\n"
      // Chromium leaves its singletons, and their device monitors, to the end of the process.
      "leak:libQt6WebEngineCore.so\n"
      "leak:libudev.so\n"
      // Without a session bus under X11, what it kept of its attempt to start one.
      "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
