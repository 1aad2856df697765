// A program linked with an empty run path entry: what the run path check must reject.
int main() {
    return 0;
}
