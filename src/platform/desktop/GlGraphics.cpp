/*
 * Draws a game's frames with OpenGL ES 1 fixed-function calls into off-screen framebuffers and
 * puts the finished ones on an SdlWindow. The game binds a framebuffer, sets state and draws, then
 * presents it, which copies its colour texture into the window and swaps. That copy goes through
 * the same GL context, so the setters record what the game chose and the copy puts those values
 * back. Framebuffer and texture names are looked up in maps before use, which keeps unknown names
 * away from GL. While skipping_ is set, clears, draws and window copies are left out, but state
 * changes still reach GL and presents are still counted.
 */
#include "platform/desktop/GlGraphics.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "core/Log.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {

// The framebuffer-object entry points of GL_OES_framebuffer_object (extension
// functions, looked up through the context).
struct GlGraphics::Fbo {
    // The pointers are null until loadEntryPoints() fills them. create() hands out an object only
    // when all five were found, so the other methods call them unchecked.
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
};

namespace {

GLenum glMatrixModeOf(MatrixMode mode) { return mode == MatrixMode::Projection ? GL_PROJECTION : GL_MODELVIEW; }

// Each blended case sets its own factors, because disabling blending leaves the old ones in place.
// For a source colour of 0.5 with alpha 0.5 over 0.4, Premultiplied gives 0.5 + 0.4 * 0.5 = 0.7,
// Alpha gives 0.25 + 0.2 = 0.45 and Additive gives 0.25 + 0.4 = 0.65.
void applyBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: glDisable(GL_BLEND); return;
        case BlendMode::Premultiplied: glEnable(GL_BLEND); glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); return;
        case BlendMode::Alpha: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); return;
        case BlendMode::Additive: glEnable(GL_BLEND); glBlendFunc(GL_SRC_ALPHA, GL_ONE); return;
    }
}

// A new texture of w x h (pixels may be null), RGBA unless said otherwise,
// clamped at its edges; the previously bound texture is bound again afterwards.
GLuint uploadTexture(int w, int h, const void* pixels, GLint filter, TextureId rebind,
                     PixelFormat format = PixelFormat::Rgba8888) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The minifying filter must be set: GL's default expects mipmaps, and with only level 0
    // uploaded the texture would count as incomplete and not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES wants the internal format to equal the pixel format, so the 16-bit layouts differ only in
    // the type argument. Null pixels allocate storage with undefined contents.
    switch (format) {
        case PixelFormat::Rgba8888:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            break;
        case PixelFormat::Rgb565:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
            break;
        case PixelFormat::Rgba4444:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, pixels);
            break;
        case PixelFormat::LuminanceAlpha88:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, pixels);
            break;
    }
    glBindTexture(GL_TEXTURE_2D, rebind);
    return texture;
}

}  // namespace

GlGraphics::GlGraphics(std::shared_ptr<SdlWindow> window) : window_(std::move(window)), fbo_(std::make_unique<Fbo>()) {}

std::unique_ptr<GlGraphics> GlGraphics::create(std::shared_ptr<SdlWindow> window, std::string* error) {
    std::unique_ptr<GlGraphics> g(new GlGraphics(std::move(window)));
    // The context has to be current before entry points are looked up or any state is set.
    g->window_->makeCurrent();
    // A failure here destroys g. Its destructor then finds both maps empty, so no missing entry
    // point is called.
    if (!g->loadEntryPoints()) {
        if (error) *error = "the OpenGL ES context has no framebuffer objects (GL_OES_framebuffer_object)";
        return nullptr;
    }
    g->setUpState();
    return g;
}

GlGraphics::~GlGraphics() {
    // Without the context current, the deletions below would reach no context or the wrong one, so
    // they are left out.
    if (!window_->makeCurrent()) return;
    for (auto& [name, fb] : framebuffers_) {
        // colorRenderbuffer holds a texture name, hence glDeleteTextures. These textures are not
        // in textureNames_, so the second loop does not delete them again.
        GLuint texture = fb.colorRenderbuffer;
        GLuint framebuffer = fb.framebuffer;
        glDeleteTextures(1, &texture);
        fbo_->deleteFramebuffers(1, &framebuffer);
    }
    for (auto& [texture, name] : textureNames_) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

bool GlGraphics::loadEntryPoints() {
    // The cast takes its type from the field passed in, so each pointer gets its own signature.
    auto load = [this](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(window_->procAddress(name));
        return fn != nullptr;
    };
    return load(fbo_->genFramebuffers, "glGenFramebuffersOES") &&
           load(fbo_->deleteFramebuffers, "glDeleteFramebuffersOES") &&
           load(fbo_->bindFramebuffer, "glBindFramebufferOES") &&
           load(fbo_->framebufferTexture2D, "glFramebufferTexture2DOES") &&
           load(fbo_->checkFramebufferStatus, "glCheckFramebufferStatusOES");
}

void GlGraphics::setUpState() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Texturing and both arrays are the resting state between calls. drawTriangleStrip() counts on
    // it and restores it after an untextured strip.
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Image rows are packed without padding. With GL's default alignment of 4, a row of three
    // 16-bit pixels (6 bytes) would be read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool GlGraphics::makeCurrent() { return window_->makeCurrent(); }

void GlGraphics::clearCurrent() { window_->clearCurrent(); }

// Makes a framebuffer of the window's present drawable size and leaves it bound. It keeps that
// size if the window changes later; copyToWindow() stretches it to fit. An empty Framebuffer is
// returned when the window has no area or GL rejects the attachment.
Framebuffer GlGraphics::createFramebuffer() {
    int w = 0, h = 0;
    window_->drawableSize(&w, &h);
    if (w <= 0 || h <= 0) return {};
    // The colour storage is a texture, so presenting can draw it into the window.
    GLuint framebuffer = 0;
    GLuint texture = uploadTexture(w, h, nullptr, GL_NEAREST, bound_);
    fbo_->genFramebuffers(1, &framebuffer);
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    fbo_->framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    GLenum status = fbo_->checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        QM_LOG_ERROR("graphics: framebuffer of %dx%d incomplete (0x%x)", w, h, unsigned(status));
        // The earlier target is bound again first, since deleting the bound framebuffer would make
        // GL fall back to the window.
        fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, boundFramebuffer_.framebuffer);
        fbo_->deleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        return {};
    }
    Framebuffer fb{framebuffer, texture, w, h};
    framebuffers_[framebuffer] = fb;
    boundFramebuffer_ = fb;
    return fb;
}

void GlGraphics::deleteFramebuffer(const Framebuffer& framebuffer) {
    auto it = framebuffers_.find(framebuffer.framebuffer);
    if (it == framebuffers_.end()) return;
    // The names come from the stored record, so only the framebuffer name in the caller's copy
    // matters.
    GLuint fbName = it->second.framebuffer, texture = it->second.colorRenderbuffer;
    if (boundFramebuffer_.framebuffer == fbName) {
        fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        boundFramebuffer_ = {};
    }
    // Forgetting it makes presentAgain() show black and screenshot() return nothing, instead of
    // using deleted names.
    if (lastPresented_.framebuffer == fbName) lastPresented_ = {};
    fbo_->deleteFramebuffers(1, &fbName);
    glDeleteTextures(1, &texture);
    framebuffers_.erase(it);
}

// Name 0 selects the window itself. An unknown name leaves the current binding as it was.
void GlGraphics::bindFramebuffer(const Framebuffer& framebuffer) {
    if (framebuffer.framebuffer && !framebuffers_.count(framebuffer.framebuffer)) return;
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer.framebuffer);
    boundFramebuffer_ = framebuffer;
}

bool GlGraphics::presentRenderbuffer(const Framebuffer& framebuffer) {
    if (!framebuffers_.count(framebuffer.framebuffer)) return false;
    if (!skipping_) copyToWindow(framebuffer);
    lastPresented_ = framebuffer;
    // A skipped frame was not drawn, so screenshot() must not pass off the framebuffer's older
    // contents as that frame.
    lastPresentSkipped_ = skipping_;
    ++presents_;
    return true;
}

// Repaints the window from the last presented framebuffer without counting a present, or paints it
// black when there is none.
void GlGraphics::presentAgain() {
    if (lastPresented_.exists()) {
        copyToWindow(lastPresented_);
    } else {
        fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
        // The clear colour needs no restoring, because clear() sets its own each time.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window_->swap();
        fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, boundFramebuffer_.framebuffer);
    }
}

// Draws the framebuffer's colour texture over the whole window, swaps, and puts
// back every piece of state the game set.
void GlGraphics::copyToWindow(const Framebuffer& framebuffer) {
    int w = 0, h = 0;
    window_->drawableSize(&w, &h);
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    glViewport(0, 0, w, h);
    // A scissor would leave part of the window uncovered, blending would mix in the old back
    // buffer, and a colour other than white would tint the texture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, framebuffer.colorRenderbuffer);
    // With both matrices at identity, -1 to 1 spans the whole viewport. The strip runs bottom
    // left, bottom right, top left, top right, and the texture coordinates follow the same order,
    // so the picture is not flipped. The arrays are static because GL keeps the pointers after the
    // call.
    static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat uv[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    window_->swap();

    // The modelview stack is still selected here, so it is popped first; the projection follows,
    // and only then the game's own matrix mode returns. Any further state changed above needs a
    // recorded value and a restore here.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(glMatrixModeOf(matrixMode_));
    glBindTexture(GL_TEXTURE_2D, bound_);
    glColor4f(color_.r, color_.g, color_.b, color_.a);
    applyBlend(blend_);
    // Only the test was switched off; GL still holds the game's scissor rectangle.
    if (scissor_) glEnable(GL_SCISSOR_TEST);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, boundFramebuffer_.framebuffer);
}

TextureId GlGraphics::createTexture(const Image& image, const std::string& name) {
    // GL reads width * height * bytesPerPixel() bytes with no bound of its own: a 100x50 Rgba8888
    // image must hold 20000. The casts come before the multiplication so that it is not done in
    // int.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * image.bytesPerPixel()) {
        QM_LOG_ERROR("graphics: texture \"%s\" has no pixels", name.c_str());
        return 0;
    }
    if (image.width > maxTextureSize_ || image.height > maxTextureSize_) {
        QM_LOG_ERROR("graphics: texture \"%s\" of %dx%d exceeds the largest texture (%d)", name.c_str(), image.width,
                     image.height, maxTextureSize_);
        return 0;
    }
    GLuint texture = uploadTexture(image.width, image.height, image.rgba.data(), GL_LINEAR, bound_, image.format);
    // This entry is what makes bindTexture(), updateTextureRows() and deleteTexture() accept the
    // name.
    textureNames_[texture] = name;
    return texture;
}

// Sends rows of a full image to the same rows of an existing texture. Only the two formats with
// 8-bit channels are accepted, as the upload below uses GL_UNSIGNED_BYTE. GL refuses an image
// wider than the texture, and the result is then false.
bool GlGraphics::updateTextureRows(TextureId texture, const Image& image, int firstRow, int rows) {
    const bool grey = image.format == PixelFormat::LuminanceAlpha88;
    if (!texture || !textureNames_.count(texture) || image.empty() || (image.format != PixelFormat::Rgba8888 && !grey) ||
        firstRow < 0 || rows <= 0 || firstRow + rows > image.height ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * image.bytesPerPixel())
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum format = grey ? GL_LUMINANCE_ALPHA : GL_RGBA;
    // The source starts at the first changed row: for row 10 of a 64-wide RGBA image, 10 * 64 * 4
    // = 2560 bytes in.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, image.width, rows, format, GL_UNSIGNED_BYTE,
                    image.rgba.data() + size_t(firstRow) * size_t(image.width) * image.bytesPerPixel());
    glBindTexture(GL_TEXTURE_2D, bound_);
    return glGetError() == GL_NO_ERROR;
}

void GlGraphics::deleteTexture(TextureId texture) {
    if (!textureNames_.erase(texture)) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
    // GL drops a deleted texture from its binding, and bound_ must follow, or the next restore
    // would bind the dead name again.
    if (bound_ == texture) bound_ = 0;
}

void GlGraphics::bindTexture(TextureId texture) {
    // Unknown names turn into 0, so a stale id unbinds rather than letting GL create a new texture
    // under it.
    if (texture && !textureNames_.count(texture)) texture = 0;
    bound_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Filtering belongs to the texture bound now, not to the context, so bind the texture first.
void GlGraphics::setTextureFiltering(bool linear) {
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GlGraphics::setViewport(int x, int y, int width, int height) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    glViewport(x, y, width, height);
}

void GlGraphics::clear(Color color) {
    if (skipping_) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlGraphics::matrixMode(MatrixMode mode) {
    matrixMode_ = mode;
    glMatrixMode(glMatrixModeOf(mode));
}

void GlGraphics::loadIdentity() { glLoadIdentity(); }

// Multiplies onto the current matrix, so loadIdentity() comes first when a fresh projection is
// wanted.
void GlGraphics::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    glOrthof(left, right, bottom, top, nearZ, farZ);
}

void GlGraphics::pushMatrix() { glPushMatrix(); }

void GlGraphics::popMatrix() { glPopMatrix(); }

// The transform calls multiply on the right, so the last one called acts on the vertices first:
// translate by 10, then scale by 2, takes x = 3 to 2 * 3 + 10 = 16.
void GlGraphics::translate(float x, float y, float z) { glTranslatef(x, y, z); }

void GlGraphics::rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }

void GlGraphics::scale(float x, float y, float z) { glScalef(x, y, z); }

void GlGraphics::setColor(Color color) {
    color_ = color;
    glColor4f(color.r, color.g, color.b, color.a);
}

void GlGraphics::setBlend(BlendMode mode) {
    blend_ = mode;
    applyBlend(mode);
}

// The rectangle counts from the lower left corner and is ignored when enabled is false.
void GlGraphics::setScissor(bool enabled, int x, int y, int width, int height) {
    scissor_ = enabled;
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlGraphics::drawTriangleStrip(std::span<const float> xy, std::span<const float> uv) {
    // Two floats make a vertex: 8 floats give 4 vertices and so 2 triangles. Fewer than 3 vertices
    // draw nothing.
    GLsizei count = GLsizei(xy.size() / 2);
    if (count < 3 || skipping_) return;
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    if (uv.empty()) {
        glDisable(GL_TEXTURE_2D);
        // The coordinate array is turned off too, since its pointer may still refer to an earlier
        // caller's memory, which GL would otherwise read.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        return;
    }
    // Limits the strip to vertices that have coordinates, so GL does not read past uv: 8 position
    // floats with 6 in uv draw 3 vertices.
    if (uv.size() < xy.size()) count = GLsizei(uv.size() / 2);
    glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
}

// Reads from whichever framebuffer is bound, with x and y counted from the lower left, and returns
// four bytes a pixel with the top row first. An empty area gives an empty image.
Image GlGraphics::readPixels(int x, int y, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom to top.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> swap(row);
    // Rows trade places from the outside in; with 5 rows, 0 and 4 swap, then 1 and 3, and row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &image.rgba[size_t(top) * row];
        uint8_t* b = &image.rgba[size_t(bottom) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

Image GlGraphics::screenshot() {
    if (!lastPresented_.exists() || lastPresentSkipped_) return {};
    // Reads the game's framebuffer rather than the window, whose back buffer is undefined after a
    // swap. boundFramebuffer_ is left alone, so the game's target can be bound again afterwards.
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, lastPresented_.framebuffer);
    Image image = readPixels(0, 0, lastPresented_.width, lastPresented_.height);
    fbo_->bindFramebuffer(GL_FRAMEBUFFER_OES, boundFramebuffer_.framebuffer);
    return image;
}

}  // namespace qm
