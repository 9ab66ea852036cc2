#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "select_plane": picks the plane of the sprite, or with "deselect_all"
// none; the manager answers with the plane selected.
class SelectPlane : public Action {
public:
    explicit SelectPlane(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    bool deselectAll;
    // Read for the documents that give it; the pick needs no layer.
    LayerRef layer;
};

// "spawn_plane": asks for a plane at the marker (none: at the field's edge)
// with the heading, or a random one when "heading" is absent.
class SpawnPlane : public Action {
public:
    explicit SpawnPlane(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef marker;
    float heading = -1.0f;
};

// "set_total_planes": the number of landings that completes the game.
class SetTotalPlanes : public Action {
public:
    explicit SetTotalPlanes(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    unsigned amount = 0;
};

// "set_plane_quadrant": where the selected plane's label stands, counted
// from 1 in the document; 0 or none is -1, which stands like the last.
class SetPlaneQuadrant : public Action {
public:
    explicit SetPlaneQuadrant(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int quadrant = -1;
};

// "update_plane": sends the plane UI's touched orders to the selected plane.
class UpdatePlane : public Action {
public:
    explicit UpdatePlane(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
};

// "set_crash_status": shows the crash of the game, or that there was none,
// as the string sprite's only text.
class SetCrashStatus : public Action {
public:
    explicit SetCrashStatus(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
};

} // namespace actions

// Registers the six plane game actions.
void registerPlaneActions();

} // namespace kesto
