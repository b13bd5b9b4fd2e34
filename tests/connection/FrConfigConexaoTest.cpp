// Connection dialog tests.
