#pragma once
#include <glib-object.h>

#include <memory>

namespace engine::readers {

// Holds one reference to a GLib object (a GMime message, stream or filter).
struct GObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GObjectRef = std::unique_ptr<T, GObjectUnref>;

} // namespace engine::readers
