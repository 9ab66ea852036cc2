#pragma once

#include "core/element_registry.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/sprite_container.h"

#include <string>

namespace kesto::test {

// A container of a test document kind: its loader walks its document
// through the given registry chain.
class TestContainer : public SpriteContainer {
public:
    explicit TestContainer(ElementRegistry& registry, std::string name = "test", bool hasDocument = true)
        : SpriteContainer(std::move(name), hasDocument), loader(this, registry)
    {
    }

    bool isLoading() override { return !loader.done; }
    bool loadStep() override { return loader.loadStep(); }
    void unload() override { loader.unload(); }

    DocumentLoader loader;
};

} // namespace kesto::test
