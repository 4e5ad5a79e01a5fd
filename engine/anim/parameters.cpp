/*
 * Holds one animator's current parameter values beside the controller's shared declarations. An
 * index from Find addresses both lists, and -1 stands for a missing name or a wrong type. Reset
 * has to come first, as the lookups and type checks go through the controller it stores.
 */
#include "engine/anim/parameters.h"

namespace engine::anim {

void ParameterTable::Reset(const AnimatorController* controller) {
    // Kept but not owned: the controller must live as long as the table uses it.
    controller_ = controller;
    values_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

int ParameterTable::Find(std::string_view name) const {
    return controller_ ? controller_->FindParameter(name) : -1;
}

int ParameterTable::Find(std::string_view name, AnimatorParameterType type) const {
    int i = Find(name);
    return i >= 0 && controller_->parameters[i].type == type ? i : -1;
}

bool ParameterTable::Holds(const AnimatorCondition& c, int i) const {
    // A condition on an unknown parameter fails, and so does a mode that does not fit the
    // parameter's type.
    if (i < 0) return false;
    const Value& v = values_[i];
    switch (controller_->parameters[i].type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            if (c.mode == AnimatorConditionMode::If) return v.b;
            if (c.mode == AnimatorConditionMode::IfNot) return !v.b;
            return false;
        case AnimatorParameterType::Float:
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    return v.f > c.threshold;
                case AnimatorConditionMode::Less:
                    return v.f < c.threshold;
                case AnimatorConditionMode::Equals:
                    return v.f == c.threshold;
                case AnimatorConditionMode::NotEqual:
                    return v.f != c.threshold;
                default:
                    return false;
            }
        case AnimatorParameterType::Int:
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    return static_cast<float>(v.i) > c.threshold;
                case AnimatorConditionMode::Less:
                    return static_cast<float>(v.i) < c.threshold;
                case AnimatorConditionMode::Equals:
                    // The threshold is cut to a whole number here but not for Greater and Less: at
                    // 2.5 a value of 2 counts as equal, and 3 as greater.
                    return v.i == static_cast<int>(c.threshold);
                case AnimatorConditionMode::NotEqual:
                    return v.i != static_cast<int>(c.threshold);
                default:
                    return false;
            }
    }
    return false;
}

void ParameterTable::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions,
                                     const std::vector<int>& parameters) {
    // parameters[k] belongs to conditions[k]. Just triggers are cleared; bools keep their value
    // after a transition.
    for (size_t k = 0; k < conditions.size(); ++k) {
        int i = parameters[k];
        if (i >= 0 && controller_->parameters[i].type == AnimatorParameterType::Trigger)
            values_[i].b = false;
    }
}

}  // namespace engine::anim
