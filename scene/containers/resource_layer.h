#pragma once

#include "scene/containers/document_loader.h"
#include "scene/containers/sprite_container.h"

#include <string>

namespace kesto {

// A resident container that holds the named resources of one resource
// document "kesto_win\<name>\<name>.kls", which any layer can use. It lives
// in the layer stack's cache list until exit; its load runs no start actions.
class ResourceLayer : public SpriteContainer {
public:
    explicit ResourceLayer(std::string name);

    bool isLoading() override { return !loader.done; }
    bool loadStep() override { return loader.loadStep(); }
    void unload() override { loader.unload(); }

    DocumentLoader loader;
};

// A new resource layer of that name, appended to the cache list.
ResourceLayer* createResourceLayer(std::string name);

} // namespace kesto
