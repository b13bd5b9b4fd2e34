// Lookup client tests.
