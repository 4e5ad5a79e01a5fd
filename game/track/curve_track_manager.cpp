/*
 * Prepares the level's track sections for gameplay. Awake publishes the instance and fills each
 * section's numbers from the settings, and Start adds the track's length to the player's allWay.
 * Find and TotalLength then answer from the same curveData list.
 */
#include "game/track/curve_track_manager.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_mesh.h"
#include "game/core/settings.h"
#include "game/gameplay/player.h"

void CurveTrackManager::Awake() {
    instance = this;
    ApplyCurveSettings();
}

void CurveTrackManager::Start() {
    // Adds to the value instead of setting it, so what allWay already holds is kept.
    if (Player::user) Player::user->allWay += TotalLength();
}

void CurveTrackManager::ApplyCurveSettings() {
    if (curveData.empty()) return;
    const HC::Core::Settings* settings = HC::Core::Settings::GetSettings();
    for (CurveData& entry : curveData) {
        const CurveSettings* tuning = nullptr;
        if (settings)
            for (const CurveSettings& c : settings->curveSettings)
                if (c.curveType == entry.curveType) {
                    // The first settings entry of a kind wins; later duplicates are ignored.
                    tuning = &c;
                    break;
                }
        if (tuning) {
            entry.limitX = tuning->limitX;
            entry.rangeHitBox = tuning->rangeHitBox;
        } else {
            // No numbers for this kind: no steering, and only a centred runner lands.
            engine::Log::Warning(std::string("CurveTrackManager: no curve settings for ") +
                                 CurveTypeName(entry.curveType));
            entry.limitX = 0.0f;
            entry.rangeHitBox = 0.5f;
        }
        if (entry.curveType == CurveType::DoubleRails && entry.curveSpline)
            if (auto* generated =
                    entry.curveSpline->GetComponentInChildren<engine::SplineMeshOutput>(true))
                generated->SetRendererEnabled(false);
    }
}

// The result points into curveData, so it is valid only until that vector grows, shrinks or is
// reassigned.
const CurveData* CurveTrackManager::Find(const engine::Spline* spline) const {
    for (const CurveData& entry : curveData)
        if (entry.curveSpline == spline) return &entry;
    return nullptr;
}

float CurveTrackManager::TotalLength() const {
    float total = 0.0f;
    // Entries without a spline count as zero length.
    for (const CurveData& entry : curveData)
        if (entry.curveSpline) total += entry.curveSpline->length();
    return total;
}
