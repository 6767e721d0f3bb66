// Linked into those programs of a sanitizer build that play video or open pages.

// Both engines release memory in a way that is harmless but reported, and neither report can be
// suppressed for one library only.
extern "C" const char* __asan_default_options() {
  return
      // libvlc's HLS reader calls free() on what it made with new.
      "alloc_dealloc_mismatch=0:"
      // Qt WebEngine deletes an object through a base without a virtual destructor.
      "new_delete_type_mismatch=0";
}

// libvlc unloads its plug-ins, and what their libraries keep in globals would then look leaked.
extern "C" int dlclose(void*) {
  return 0;
}
