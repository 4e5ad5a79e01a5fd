// The runner's look: the figure in its default colours (cyan shirt, blue
// shorts, pink shoes, brown hair), thin at rest with lean limbs, and a
// fatness that swells it far: the body type reads from the silhouette, from
// a stick-thin Very Skinny to a round, heavy Very Fat.

#include "content/runner/runner_model.h"

namespace Content::RunnerModel {

const Figure::Look& Look() {
    static const Figure::Look look = [] {
        Figure::Look l;
        l.size = {0.78f, 1.0f, 0.8f};
        l.shoulders = 0.92f;
        l.limbs = 0.72f;
        l.fat = 1.9f;
        l.cheeks = 1.3f;
        return l;
    }();
    return look;
}

const Figure::Model& Model() {
    static const Figure::Model model(Look());
    return model;
}

const std::array<BoneInfo, BoneCount>& Bones() {
    return Model().bones();
}

const SkinnedPart& HeadMesh() {
    return Model().head();
}

const SkinnedPart& BodyMesh() {
    return Model().body();
}

const SkinnedPart& RagdollMesh() {
    static const SkinnedPart merged =
        Model().Merged({{"Fat", kBodyFat, kHeadCheeks}, {"Jiggle", kBodyJiggle, -1}});
    return merged;
}

}  // namespace Content::RunnerModel
