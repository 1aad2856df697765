// Identifies the platform library; the real content lives in the subsystem folders.
extern "C" const char* w16_platform_version() { return "w16 1.0"; }
