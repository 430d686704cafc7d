static const Sensor kSensors[] = {
    { "temp_1", 3, 0.5f, true, "Kitchen" },
    { "fan_2", 12, -1.25f, false, "Hall,left" },
    { "door", +07, 2.f, true, "Porch" },
};
