#include "engine/app/Application.h"
#include <cstdio>
int main() {
    engine::Application app;
    std::puts("{}");
    return 0;
}
