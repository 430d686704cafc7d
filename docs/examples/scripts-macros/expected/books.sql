CREATE TABLE shop_BOOKS (
    id INTEGER,
    title TEXT,
    price REAL
);
