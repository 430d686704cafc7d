# Generated from settings.ini

server = {
    # where the service listens
    "host": "example.org",
    "port": "8080",
    "log-level": "info",
    "motd": "Welcome to the demo server",
    "proxy": "",
}

cache = {
}

paths = {
    "data-dir": "/var/lib/demo",
}
