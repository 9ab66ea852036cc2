/*
 * Builds containers whose loader works with the resource item registry, and enters each in the
 * layer stack's cache list.
 */
#include "scene/containers/resource_layer.h"

#include "core/element_registries.h"
#include "scene/containers/layer_stack.h"

#include <utility>

namespace kesto {

ResourceLayer::ResourceLayer(std::string name)
    : SpriteContainer(std::move(name), true), loader(this, resourceItemRegistry())
{
    loader.completion = [](SpriteContainer*) {};
}

ResourceLayer* createResourceLayer(std::string name)
{
    auto* layer = new ResourceLayer(std::move(name));
    // The cache list owns the layer from here on; callers only borrow the returned pointer.
    LayerStack::addToCache(layer);
    return layer;
}

} // namespace kesto
