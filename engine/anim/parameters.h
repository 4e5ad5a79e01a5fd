#pragma once
// Engine-internal: the parameter values of one animator, laid out like its
// controller's parameter list, and the test of transition conditions.

#include <string_view>
#include <vector>

#include "engine/anim/controller.h"

namespace engine::anim {

class ParameterTable {
  public:
    void Reset(const AnimatorController* controller);
    // Index of a parameter of that type, or -1.
    int Find(std::string_view name, AnimatorParameterType type) const;
    int Find(std::string_view name) const;

    float floatValue(int i) const { return values_[i].f; }
    int intValue(int i) const { return values_[i].i; }
    bool boolValue(int i) const { return values_[i].b; }
    void SetFloat(int i, float v) { values_[i].f = v; }
    void SetInt(int i, int v) { values_[i].i = v; }
    void SetBool(int i, bool v) { values_[i].b = v; }

    // Whether a condition holds; `parameter` is the index of its parameter
    // (Find(condition.parameter)), or -1.
    bool Holds(const AnimatorCondition& condition, int parameter) const;
    // Clears the triggers a taken transition used; `parameters` holds the
    // index of each condition's parameter.
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions,
                         const std::vector<int>& parameters);

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    const AnimatorController* controller_ = nullptr;
    std::vector<Value> values_;
};

}  // namespace engine::anim
