// The floor a launch is held against: a bare SDL2 program that opens the same
// OpenGL ES 1.1 context as the game (same attributes, same window size), draws
// one frame of one textured quad and ends. Prints one line once the frame is
// presented.
//   bench_bare_gles_frame FRAMES QUADS   the floor of a mission's memory: a shown
//   window drawing QUADS textured quads a frame for FRAMES frames
#include <SDL2/SDL.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int quads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1136, 640,
                                          SDL_WINDOW_OPENGL | (frames > 1 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;

    std::vector<unsigned char> pixels(size_t(256) * 256 * 4, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glViewport(0, 0, 1136, 640);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLfloat uv[] = {0, 1, 1, 1, 0, 0, 1, 0};
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int q = 0; q < quads; ++q) {
            const GLfloat x = -0.9f + 1.6f * GLfloat(q % 20) / 20, y = -0.9f + 1.6f * GLfloat(q / 20 % 10) / 10;
            const GLfloat quad[] = {x, y, x + 0.2f, y, x, y + 0.2f, x + 0.2f, y + 0.2f};
            glVertexPointer(2, GL_FLOAT, 0, quad);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    std::printf("frame drawn\n");
    std::fflush(stdout);

    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
