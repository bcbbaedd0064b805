// Linked, link-time optimised, with every object of both libraries: the link fails when two units
// define different types of one name. It is never run.
int main() {
    return 0;
}
