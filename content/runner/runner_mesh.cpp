// The runner's look: the figure in its default colours and proportions (a
// rounded body, cyan shirt, blue shorts, pink shoes, brown hair).

#include "content/runner/runner_model.h"

namespace Content::RunnerModel {

const Figure::Look& Look() {
    static const Figure::Look look;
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
