# Suites of shown windows, per test program, that run a second time on an X server.
set(ZELENTAR_X11_SUITES_platform "TextBoxViewTest.*")
