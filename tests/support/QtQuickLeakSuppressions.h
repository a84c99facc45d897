#pragma once

// Include in exactly one source file of a test executable that draws Qt Quick pages: it tells
// LeakSanitizer (sanitizer builds) what to pass by. Qt keeps decoded images with their
// scene-graph textures in its process-wide pixmap cache and does not free them when the process
// ends; nothing of ours is in these blocks. Qt's libraries have no frame pointers, so the stacks
// are unwound slowly, or the frames named here would not be seen.

extern "C" const char* __lsan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QQuickPixmap::load\n"
           "leak:QQuickPixmap::setImage\n"
           "leak:QQuickTextureFactory::textureFactoryForImage\n"
           "leak:QSGRenderContext::textureForFactory\n";
}
