#pragma once

#include "platform/Event.hpp"
#include "platform/Selectable.hpp"

namespace pirrowick::engine {

/// A value between `minValue` and `maxValue` (whole numbers only when asked); `onValueChanged`
/// is raised with the new value after it changed.
class Slider final : public Selectable {
public:
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    /// A range whose maximum is below its minimum is refused with an error.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool whole);

    float value() const { return m_value; }
    /// Clamps (and rounds, for whole numbers); raises `onValueChanged` when the value changed.
    void setValue(float value);
    void setValueWithoutNotify(float value) { m_value = normalise(value); }
    /// 0..1 across the range.
    float normalizedValue() const;
    Event<float>& onValueChanged() { return m_onValueChanged; }

    /// A player's drag to `value`; returns whether the slider was usable.
    bool drag(float value);

    std::unique_ptr<Component> clone() const override;

private:
    float normalise(float v) const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Event<float> m_onValueChanged;
};

} // namespace pirrowick::engine
