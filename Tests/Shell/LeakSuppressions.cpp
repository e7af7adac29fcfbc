// Under the leak checker: the font caches that Pango and cairo keep in
// fontconfig's memory are never freed at exit. They are the libraries', not
// ours; the same list (gtk-leaks.supp) goes to the app run as a child.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
