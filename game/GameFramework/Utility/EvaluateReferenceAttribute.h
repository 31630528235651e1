#pragma once

namespace GameFramework::Utility {

/// Marks a field that must be set in data; registered with RegisterCheckedField. `isWarning`
/// findings are logged as warnings, the others as errors.
struct EvaluateReferenceAttribute {
    bool isWarning = false;
    EvaluateReferenceAttribute() = default;
    explicit EvaluateReferenceAttribute(bool warning) : isWarning(warning) {}
    bool IsWarning() const { return isWarning; }
    void SetIsWarning(bool warning) { isWarning = warning; }
};

}  // namespace GameFramework::Utility
