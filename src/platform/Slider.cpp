/*
 * Holds a value inside a range: setRange, setWholeNumbers and setValue pass it through normalise,
 * and drag reaches setValue only while the control is usable.
 */
#include "platform/Slider.hpp"

#include "platform/Log.hpp"

#include <algorithm>
#include <cmath>

namespace pirrowick::engine {

float Slider::normalise(float v) const {
    v = std::clamp(v, m_min, m_max);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::setRange(float minValue, float maxValue) {
    if (maxValue < minValue) {
        Log::error("Slider: the maximum is below the minimum");
        return;
    }
    m_min = minValue;
    m_max = maxValue;
    m_value = normalise(m_value);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    m_value = normalise(m_value);
}

void Slider::setValue(float value) {
    const float v = normalise(value);
    // Compared after normalising, so dragging further past an end that is already reached raises
    // no event.
    if (v == m_value) {
        return;
    }
    m_value = v;
    m_onValueChanged.invoke(v);
}

float Slider::normalizedValue() const {
    // A range of 10 to 30 with value 15 gives 0.25; an empty range gives 0 instead of dividing by
    // zero.
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

bool Slider::drag(float value) {
    if (!isUsable()) {
        return false;
    }
    setValue(value);
    return true;
}

std::unique_ptr<Component> Slider::clone() const {
    // Listeners of onValueChanged are not carried over to the copy.
    auto copy = std::make_unique<Slider>();
    copy->setInteractable(interactable());
    copy->setEnabled(enabled());
    copy->m_min = m_min;
    copy->m_max = m_max;
    copy->m_wholeNumbers = m_wholeNumbers;
    copy->m_value = m_value;
    return copy;
}

} // namespace pirrowick::engine
