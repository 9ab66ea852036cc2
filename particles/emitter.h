#pragma once

#include "particles/emitter_shape.h"

#include <cstdint>
#include <string>

namespace kesto {

class Sprite;
struct AttachedObject;
struct XmlElement;

// The smallest particle record that carries what an emitter document uses.
enum class EmitterKind : int {
    // Bare moving points.
    kPoints = 0,
    // Per-particle lifetime, rotation, scale factor and colours.
    kRich = 1,
    // As kRich, with a display sprite that can change.
    kDisplays = 2,
    // Inertia and contacts, display changes, no colours, scaling or fades.
    kPhysics = 3,
};

// The parsed ".kem" document "kesto_win\emitters\<file>.kem": how many
// particles an instance keeps, where, how often and how fast it emits them,
// and how they turn, scale, fade, change colour and move. Angles are
// radians, times milliseconds, speeds pixels per second. One emitter serves
// every instance and template name made from its file (shared through
// SharedPtr). A document that cannot be fetched or parsed leaves the
// defaults, whose max 0 never emits.
struct Emitter {
    // Requests the document at once.
    explicit Emitter(std::string file);
    // Cancels a request still outstanding and leaves the file table.
    ~Emitter();

    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    std::string documentPath() const;
    // Reads the document once it has arrived; true while it is still loading.
    bool poll();
    // Takes the fields from the root's children and decides the kind.
    void read(const XmlElement* root);

    // The refresh and draw hooks of an instance of this emitter on a sprite.
    void update(Sprite* sprite, const AttachedObject* record) const;
    void draw(Sprite* sprite, const AttachedObject* record) const;

    std::string fileName;
    bool drawOnTop = false;
    std::uint32_t max = 0;
    // 0 fills every free record at every update.
    std::uint32_t emitTime = 0;
    EmitterShape shape = EmitterShape::kPoint;
    float shapeA = 0.0f;
    float shapeB = 0.0f;
    float heading = 0.0f;
    float headingRange = 0.0f;
    float speed = 0.0f;
    float speedRange = 0.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float minModify = 1.0f;
    float modifyRange = 0.0f;
    std::uint32_t particleLifetime = 0;
    std::uint32_t particleLifetimeRange = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t fadeOut = 0;
    std::uint32_t emitterLifetime = 0;
    std::uint32_t emitterLifetimeRange = 0;
    // Per byte: the smaller of two colours and the difference to the larger.
    std::uint32_t startColorMin = 0xFFFFFFFF;
    std::uint32_t startColorRange = 0;
    std::uint32_t endColorMin = 0xFFFFFFFF;
    std::uint32_t endColorRange = 0;
    float angle = 0.0f;
    float angleRange = 0.0f;
    float spin = 0.0f;
    float spinRange = 0.0f;
    float moveThreshold = 0.0f;
    float inertia = 0.0f;
    // Only selects the physics kind.
    float friction = 0.0f;
    float fieldScale = 0.0f;
    bool pushField = false;
    bool followField = false;
    bool orientToVelocity = false;
    // Only kept.
    bool speedFromAngle = false;
    bool burst = false;
    bool changeDisplay = false;
    EmitterKind kind = EmitterKind::kPoints;
    // The document has been read.
    bool loaded = false;
    // The file request is outstanding.
    bool pending = false;

private:
    // "sprite_can_change" of the document: counts for the kind only.
    bool spriteCanChange_ = false;
    void readParticles(const XmlElement& element);
    void readColors(const XmlElement& element);
    void decideKind();
};

} // namespace kesto
