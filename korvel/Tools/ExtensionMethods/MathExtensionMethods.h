#pragma once

namespace Korvel::Tools::ExtensionMethods {

// True when a and b lie strictly closer than `precision` to each other.
bool EqualTo(float a, float b, float precision);
bool EqualTo(double a, double b, double precision);

float Abs(float a);
double Abs(double a);
// The smallest int has no positive counterpart; it gives the largest int instead.
int Abs(int a);

// `max` when value > max, else `min` when value < min, else value.
float Clamp(float value, float min, float max);
double Clamp(double value, double min, double max);

// value limited to -range ... range.
float ClampRange(float value, float range);
// value + delta, limited to -range ... range.
float IncInRange(float value, float delta, float range);

// -1 for negative values, else 1 (zero counts as positive).
int Positiveness(float a);
int Positiveness(int a);

// Both negative, or both not negative.
bool SamePositiveness(int a, int b);
bool SamePositiveness(float a, float b);

// Rounded down / up to an int. Values beyond the int range give its nearest end; NaN gives 0.
int FloorToInt(float f);
int CeilToInt(float f);

}  // namespace Korvel::Tools::ExtensionMethods
