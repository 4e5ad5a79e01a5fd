/*
 * A routine started once changes the sprites at a fixed rate, while Update separately turns the
 * object towards the camera.
 */
#include "game/effects/capture/sprite_player.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/camera/camera_manager.h"

void SpritePlayer::Start() {
    StartRoutine(Play());
}

engine::Routine SpritePlayer::Play() {
    co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 1.0f));
    size_t i = 0;
    // 12 fps gives about 0.083 s per sprite; zero or a negative rate counts as 1 fps, which avoids
    // a division by zero.
    const float frame = 1.0f / static_cast<float>(std::max(1, fps));
    // Checked before each sprite. Once loop is cleared the routine ends, and setting it again does
    // not restart it.
    while (loop && !sprites.empty()) {
        if (render) render->sprite = sprites[i];
        i = (i + 1) % sprites.size();
        co_await engine::WaitForSeconds(frame);
    }
}

void SpritePlayer::Update() {
    if (!lookAtCamera) return;
    auto* manager = HC::Core::CameraManager::instance;
    engine::Camera* camera = manager ? manager->mainCamera : nullptr;
    if (!camera) return;
    engine::Vector3 position = camera->transform()->position();
    // The direction is worked out again only when the camera has moved.
    if (position == lastCameraPosition) return;
    lastCameraPosition = position;
    engine::Vector3 toCamera = (position - transform()->position()).normalized();
    toCamera.y = 0.0f;
    // With the camera straight above or below, nothing is left after dropping the height, so the
    // old rotation stays.
    if (toCamera.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(toCamera, engine::Vector3::up()));
}
