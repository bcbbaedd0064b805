// Links the whole model library and nothing of the windows: the build fails here when model code
// reaches a widget, a control or a window.
int main() {
    return 0;
}
